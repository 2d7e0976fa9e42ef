/*
 * Loads XML text into a TinyXML document, from a file or from bytes in memory. A file is read
 * whole and then takes the same path as bytes: the nesting check, the clean-up of the text, the
 * parse. On failure the functions return false with a message in error and leave the document
 * without content.
 */
#include "torvexfileread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "torvexnesting.h"

namespace kiv {

// p must point into zero-ended text; each test stops at the first mismatch, so nothing past the
// end is read. "&#x41;" counts, "&#65;" and "&#x041;" do not.
bool startsTorvexEntity(const char* p) {
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  static const char* const named[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (const char* e : named)
    if (std::strncmp(p, e, std::strlen(e)) == 0) return true;
  return p[1] == '#' && p[2] == 'x' && hex(p[3]) && hex(p[4]) && p[5] == ';';
}

const char* const kTorvexOpenFailure = "Failed to open file";

std::string torvexNestingRefusal() {
  return "Elements nested deeper than " + std::to_string(kMaxTorvexNesting) + " levels";
}

// On success the caller must close the descriptor. Anything but a regular file gives -1 and leaves
// size untouched.
int openTorvexFile(const std::string& path, size_t& size) {
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size = static_cast<size_t>(st.st_size);
    return fd;
  }
  if (fd >= 0) close(fd);
  return -1;
}

void prepareTorvexText(std::string& text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);  // TinyXML stops reading there as well
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;

  // Line ends in place: CR LF and a lone CR become LF.
  size_t q = 0;
  size_t stray = 0;
  // q never passes p, so the entity test still sees bytes that have not been overwritten.
  for (size_t p = start; p < text.size(); ++p) {
    char c = text[p];
    if (c == '\r') {
      c = '\n';
      if (p + 1 < text.size() && text[p + 1] == '\n') ++p;
    } else if (c == '&' && !startsTorvexEntity(text.c_str() + p)) {
      ++stray;
    }
    text[q++] = c;
  }
  text.resize(q);
  if (!stray) return;

  std::string out;
  // Each stray "&" grows by four bytes: "a&b" goes from 3 to 7.
  out.reserve(text.size() + stray * 4);
  for (size_t p = 0; p < text.size(); ++p) {
    if (text[p] == '&' && !startsTorvexEntity(text.c_str() + p))
      out += "&amp;";
    else
      out += text[p];
  }
  text.swap(out);
}

bool loadTorvexText(std::string bytes, TiXmlDocument& doc, std::string& error) {
  doc.Clear();
  // Must come before Parse, which recurses for each nested element and could exhaust the stack.
  if (nestedDeeperThan(bytes, kMaxTorvexNesting)) {
    error = torvexNestingRefusal();
    return false;
  }
  prepareTorvexText(bytes);
  doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (doc.Error()) {
    error = doc.ErrorDesc();
    doc.Clear();
    return false;
  }
  return true;
}

bool loadTorvexFile(const std::string& path, TiXmlDocument& doc, std::string& error) {
  std::string bytes;
  size_t size = 0;
  const int fd = openTorvexFile(path, size);
  bool ok = fd >= 0;
  if (ok) {
    // Closed however the reading ends, a failed allocation included.
    const std::unique_ptr<const int, void (*)(const int*)> closer(&fd, [](const int* f) { close(*f); });
    bytes.resize(size);
    size_t got = 0;
    // read may deliver less than asked, so it is repeated until size is reached. An end of file
    // before that counts as failure, while an empty file skips the loop.
    while (ok && got < bytes.size()) {
      const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
      ok = n > 0;
      got += ok ? static_cast<size_t>(n) : 0;
    }
  }
  if (!ok) {
    doc.Clear();
    error = kTorvexOpenFailure;
    return false;
  }
  return loadTorvexText(std::move(bytes), doc, error);
}

}  // namespace kiv
