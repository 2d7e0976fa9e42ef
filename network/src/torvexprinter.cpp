#include "torvexprinter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

namespace kiv {

namespace {

// Length of the character reference "&#x", hex digits, ";" at pos, else 0.
// Only such a reference is passed through: any other run starting with
// "&#x" could carry markup into the file.
size_t charRefLength(const std::string& s, size_t pos) {
  if (s.compare(pos, 3, "&#x") != 0) return 0;
  size_t i = pos + 3;
  while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == pos + 3 || i == s.size() || s[i] != ';') return 0;
  return i + 1 - pos;
}

// Collects the output in a buffer of moderate size and hands it to the
// stream piece by piece, so a large document never sits in memory as text.
class CTorvexPrinter {
 public:
  explicit CTorvexPrinter(std::ostream& out) : _out(out) { _buf.reserve(kFlushSize + 4096); }

  void document(const TiXmlDocument& doc) {
    for (const TiXmlNode* n = doc.FirstChild(); n; n = n->NextSibling()) {
      node(*n, 0);
      _buf += '\n';
    }
    flush();
  }

 private:
  static const size_t kFlushSize = 1 << 16;

  void flush() {
    _out.write(_buf.data(), static_cast<std::streamsize>(_buf.size()));
    _buf.clear();
  }

  void indent(int depth) { _buf.append(static_cast<size_t>(depth) * 4, ' '); }

  void attribute(const std::string& name, const std::string& value) {
    const char quote = value.find('"') == std::string::npos ? '"' : '\'';
    _buf += ' ';
    appendEscaped(_buf, name);
    _buf += '=';
    _buf += quote;
    appendEscaped(_buf, value);
    _buf += quote;
  }

  void node(const TiXmlNode& n, int depth) {
    if (_buf.size() >= kFlushSize) flush();
    if (const TiXmlElement* e = n.ToElement())
      element(*e, depth);
    else if (const TiXmlDeclaration* d = n.ToDeclaration())
      declaration(*d);
    else if (const TiXmlText* t = n.ToText())
      text(*t, depth);
    else if (n.ToComment()) {
      indent(depth);
      _buf += "<!--" + n.ValueStr() + "-->";
    } else if (n.ToUnknown()) {
      indent(depth);
      _buf += "<" + n.ValueStr() + ">";
    }
  }

  void declaration(const TiXmlDeclaration& d) {
    _buf += "<?xml ";
    const std::pair<const char*, const char*> fields[] = {
        {"version", d.Version()}, {"encoding", d.Encoding()}, {"standalone", d.Standalone()}};
    for (const auto& f : fields) {
      if (*f.second) {
        _buf += f.first;
        _buf += "=\"";
        appendEscaped(_buf, f.second);
        _buf += "\" ";
      }
    }
    _buf += "?>";
  }

  void text(const TiXmlText& t, int depth) {
    if (t.CDATA()) {
      _buf += '\n';
      indent(depth);
      _buf += "<![CDATA[" + t.ValueStr() + "]]>\n";
    } else {
      appendEscaped(_buf, t.ValueStr());
    }
  }

  void element(const TiXmlElement& e, int depth) {
    indent(depth);
    _buf += '<';
    appendEscaped(_buf, e.ValueStr());
    for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) attribute(a->NameTStr(), a->ValueStr());

    const TiXmlNode* first = e.FirstChild();
    if (!first) {
      _buf += " />";
      return;
    }
    _buf += '>';
    if (first == e.LastChild() && first->ToText()) {
      node(*first, depth + 1);
    } else {
      for (const TiXmlNode* c = first; c; c = c->NextSibling()) {
        if (!c->ToText()) _buf += '\n';
        node(*c, depth + 1);
      }
      _buf += '\n';
      indent(depth);
    }
    _buf += "</";
    appendEscaped(_buf, e.ValueStr());
    _buf += '>';
  }

  std::ostream& _out;
  std::string _buf;
};

}  // namespace

void appendEscaped(std::string& out, const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '&': {
        const size_t n = charRefLength(text, i);
        if (n) {
          out.append(text, i, n);
          i += n - 1;
        } else {
          out += "&amp;";
        }
        break;
      }
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 32 || c > 126) {
          out += "&#x";
          out += hex[c >> 4];
          out += hex[c & 15];
          out += ';';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

void printTorvex(std::ostream& out, const TiXmlDocument& doc) { CTorvexPrinter(out).document(doc); }

bool saveTorvexFile(const TiXmlDocument& doc, const std::string& path, std::string& error) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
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
  const mode_t mode = stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
  int err = fchmod(fd, mode) == 0 ? 0 : errno;
  close(fd);

  if (!err) {
    std::ofstream out(tmp.data(), std::ios::binary | std::ios::trunc);
    errno = 0;
    if (out) {
      printTorvex(out, doc);
      out.close();
    }
    if (out.fail()) err = errno ? errno : EIO;
  }
  if (!err && std::rename(tmp.data(), path.c_str()) != 0) err = errno;
  if (err) {
    unlink(tmp.data());
    error = "could not write file " + path + ": " + std::strerror(err);
    return false;
  }
  return true;
}

}  // namespace kiv
