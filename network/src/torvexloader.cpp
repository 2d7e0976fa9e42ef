#include "torvexloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace kiv {

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// True when the "&" at p begins a reference that TinyXML turns into the
// character the file means: a named entity or "&#x" with two hex digits.
bool startsEntity(const char* p) {
  static const char* const named[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
  for (const char* e : named)
    if (std::strncmp(p, e, std::strlen(e)) == 0) return true;
  return p[1] == '#' && p[2] == 'x' && isHexDigit(p[3]) && isHexDigit(p[4]) && p[5] == ';';
}

// Brings the bytes into the form TinyXML parses as intended. TinyXML drops
// an "&" that starts no entity and misreads the other references, so each
// such "&" is written as "&amp;".
void prepare(std::string& text) {
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);  // TinyXML stops reading there as well
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;

  // Line ends in place: CR LF and a lone CR become LF.
  size_t q = 0;
  size_t stray = 0;
  for (size_t p = start; p < text.size(); ++p) {
    char c = text[p];
    if (c == '\r') {
      c = '\n';
      if (p + 1 < text.size() && text[p + 1] == '\n') ++p;
    } else if (c == '&' && !startsEntity(text.c_str() + p)) {
      ++stray;
    }
    text[q++] = c;
  }
  text.resize(q);
  if (!stray) return;

  std::string out;
  out.reserve(text.size() + stray * 4);
  for (size_t p = 0; p < text.size(); ++p) {
    if (text[p] == '&' && !startsEntity(text.c_str() + p))
      out += "&amp;";
    else
      out += text[p];
  }
  text.swap(out);
}

// Follows TinyXML's parse of a document just far enough to know how deep it
// would recurse into nested elements, so that a hostile document can be
// refused before it is parsed. Where TinyXML would fail, the scan ends.
class CNestingScan {
 public:
  explicit CNestingScan(const char* text) : _p(text) {}

  bool exceeds(int limit) {
    int depth = 0;
    for (;;) {
      skipSpace();
      if (!*_p) return false;
      if (*_p != '<') {
        if (depth == 0) return false;  // TinyXML stops at text outside every element
        while (*_p && *_p != '<')      // element text runs to the next tag
          ++_p;
        continue;
      }
      if (depth > 0 && startsWith("</")) {
        // Closes the open element, or TinyXML fails on it.
        if (!skipPast(">")) return false;
        --depth;
        continue;
      }
      switch (startTag()) {
        case eFailed:
          return false;
        case eOpened:
          if (++depth > limit) return true;
          break;
        case eDone:
          break;
      }
    }
  }

 private:
  enum EStart { eFailed, eDone, eOpened };

  static bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
  static bool isNameStart(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
  }
  static bool isNameChar(char c) {
    return isNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
  }

  void skipSpace() {
    while (*_p && isSpace(*_p)) ++_p;
  }

  bool startsWith(const char* s) const { return std::strncmp(_p, s, std::strlen(s)) == 0; }

  bool startsWithNoCase(const char* s) const {
    for (const char* q = _p; *s; ++q, ++s)
      if (std::tolower(static_cast<unsigned char>(*q)) != *s) return false;
    return true;
  }

  // Moves past the next occurrence of end; false when there is none.
  // A plain loop: sanitizer builds check a whole string per strstr call.
  bool skipPast(const char* end) {
    const size_t n = std::strlen(end);
    for (; *_p; ++_p) {
      if (*_p == *end && std::strncmp(_p, end, n) == 0) {
        _p += n;
        return true;
      }
    }
    return false;
  }

  // The node at "<": elements open a level; declarations, comments,
  // character data and unknown markup do not.
  EStart startTag() {
    if (startsWithNoCase("<?xml")) return declaration() ? eDone : eFailed;
    if (startsWith("<!--")) return skipPast("-->") ? eDone : eFailed;
    if (startsWith("<![CDATA[")) return skipPast("]]>") ? eDone : eFailed;
    if (startsWith("<!") || !isNameStart(_p[1])) {
      ++_p;
      return skipPast(">") ? eDone : eFailed;
    }
    ++_p;
    while (isNameChar(*_p)) ++_p;
    for (;;) {
      skipSpace();
      if (!*_p) return eFailed;
      if (*_p == '/') {
        if (_p[1] != '>') return eFailed;
        _p += 2;
        return eDone;
      }
      if (*_p == '>') {
        ++_p;
        return eOpened;
      }
      if (!attribute()) return eFailed;
    }
  }

  bool declaration() {
    _p += 5;
    while (*_p) {
      if (*_p == '>') {
        ++_p;
        return true;
      }
      skipSpace();
      if (startsWithNoCase("version") || startsWithNoCase("encoding") || startsWithNoCase("standalone")) {
        if (!attribute()) return false;
      } else {
        while (*_p && *_p != '>' && !isSpace(*_p)) ++_p;
      }
    }
    return false;
  }

  bool attribute() {
    skipSpace();
    if (!isNameStart(*_p)) return false;
    while (isNameChar(*_p)) ++_p;
    skipSpace();
    if (*_p != '=') return false;
    ++_p;
    skipSpace();
    if (*_p == '"' || *_p == '\'') {
      // Entities hold no quote, so the next quote ends the value.
      const char quote = *_p++;
      while (*_p && *_p != quote) ++_p;
      if (!*_p) return false;
      ++_p;
    } else {
      for (; *_p && !isSpace(*_p) && *_p != '/' && *_p != '>'; ++_p)
        if (*_p == '"' || *_p == '\'') return false;
    }
    return *_p != '\0';
  }

  const char* _p;
};

}  // namespace

bool loadTorvexText(std::string bytes, TiXmlDocument& doc, std::string& error) {
  doc.Clear();
  prepare(bytes);
  if (CNestingScan(bytes.c_str()).exceeds(kMaxTorvexNesting)) {
    error = "Elements nested deeper than " + std::to_string(kMaxTorvexNesting) + " levels";
    return false;
  }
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
  const int fd = open(path.c_str(), O_RDONLY);
  struct stat st;
  bool ok = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t n = read(fd, &bytes[got], bytes.size() - got);
      ok = n > 0;
      got += ok ? static_cast<size_t>(n) : 0;
    }
  }
  if (fd >= 0) close(fd);
  if (!ok) {
    doc.Clear();
    error = "Failed to open file";  // TinyXML's own words for this case
    return false;
  }
  return loadTorvexText(std::move(bytes), doc, error);
}

}  // namespace kiv
