/*
 * Prints an XML tree through a CTorvexEmitter and saves printed output to a file. The tree is
 * walked with sibling and parent links, so its depth costs no call stack. Saving takes any print
 * callback: the output goes to a temporary file that replaces the target only once it is written
 * and closed, so a failed save leaves the old file as it was.
 */
#include "torvexprinter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

#include "torvexemitter.h"

namespace kiv {

namespace {

// Starts n in the emitter; true when it is an element whose children follow.
bool begin(CTorvexEmitter& em, const TiXmlNode& n) {
  if (const TiXmlElement* e = n.ToElement()) {
    em.beginElement(e->ValueStr());
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) em.attribute(a->NameTStr(), a->ValueStr());
    if (e->FirstChild()) return true;
    em.endElement();
  } else if (const TiXmlDeclaration* d = n.ToDeclaration()) {
    em.declaration(d->Version(), d->Encoding(), d->Standalone());
  } else if (const TiXmlText* t = n.ToText()) {
    em.text(t->ValueStr(), t->CDATA());
  } else if (n.ToComment()) {
    em.comment(n.ValueStr());
  } else if (n.ToUnknown()) {
    em.unknown(n.ValueStr());
  }
  return false;
}

}  // namespace

// Walks the tree without recursion, whatever its depth.
void printTorvex(std::ostream& out, const TiXmlDocument& doc) {
  CTorvexEmitter em(&out);
  const TiXmlNode* n = doc.FirstChild();
  while (n) {
    if (begin(em, *n)) {
      n = n->FirstChild();
      continue;
    }
    // Climbing from a last child closes each parent left open by begin(). In <a><b><c/></b></a>
    // the emitter ends c itself, then this loop ends b and a and stops below the document.
    while (!n->NextSibling() && n->Parent() != &doc) {
      n = n->Parent();
      em.endElement();
    }
    n = n->NextSibling();
  }
  em.finish();
}

bool saveTorvexFile(const std::function<void(std::ostream&)>& print, const std::string& path, std::string& error) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The temporary file shares the target's folder, since rename() cannot cross file systems:
  // "a/b.xml" gives "a/.torvex-XXXXXX".
  std::string pattern = folder + ".torvex-XXXXXX";
  std::vector<char> tmp(pattern.begin(), pattern.end());
  tmp.push_back('\0');

  const int fd = mkstemp(tmp.data());
  if (fd < 0) {
    error = "could not create file " + path + ": " + std::strerror(errno);
    return false;
  }
  // Give the file the permissions a plain create or overwrite would.
  const mode_t mask = umask(0);
  umask(mask);
  struct stat st;
  // mkstemp() creates the file for its owner alone. An existing target passes on its mode; a new
  // one under umask 022 gets 0644.
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
  int err = fchmod(fd, mode) == 0 ? 0 : errno;
  close(fd);

  try {
    if (!err) {
      std::ofstream out(tmp.data(), std::ios::binary | std::ios::trunc);
      // Cleared so that an older error is not reported; a stream failure that leaves it zero
      // becomes EIO.
      errno = 0;
      if (out) {
        print(out);
        out.close();
      }
      // Tested after close(), whose last flush can fail too.
      if (out.fail()) err = errno ? errno : EIO;
    }
  } catch (...) {
    // A refused network, or memory that ran out: no partial file stays.
    unlink(tmp.data());
    throw;
  }
  if (!err && std::rename(tmp.data(), path.c_str()) != 0) err = errno;
  if (err) {
    unlink(tmp.data());
    error = "could not write file " + path + ": " + std::strerror(err);
    return false;
  }
  return true;
}

bool saveTorvexFile(const TiXmlDocument& doc, const std::string& path, std::string& error) {
  return saveTorvexFile([&doc](std::ostream& out) { printTorvex(out, doc); }, path, error);
}

}  // namespace kiv
