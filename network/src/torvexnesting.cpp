#include "torvexnesting.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace kiv {

namespace {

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
        if (!endTag()) return false;
        _names.pop_back();
        --depth;
        continue;
      }
      // TinyXML enters an element at its start, whether or not it opens.
      if (atElement() && depth + 1 > limit) return true;
      switch (startTag()) {
        case eFailed: return false;
        case eOpened: ++depth; break;
        case eDone: break;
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

  // Moves past the start text and then past the next occurrence of end.
  EStart skipPast(const char* start, const char* end) {
    _p += std::strlen(start);
    return skipPast(end) ? eDone : eFailed;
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

  // How TinyXML tells an element from the other markup at "<".
  bool atElement() const { return !startsWithNoCase("<?xml") && !startsWith("<!") && isNameStart(_p[1]); }

  // The node at "<": elements open a level unless they close at once;
  // declarations, comments, character data and unknown markup do not.
  EStart startTag() {
    if (startsWithNoCase("<?xml")) return declaration() ? eDone : eFailed;
    if (startsWith("<!--")) return skipPast("<!--", "-->");
    if (startsWith("<![CDATA[")) return skipPast("<![CDATA[", "]]>");
    if (!atElement()) {
      ++_p;
      return skipPast(">") ? eDone : eFailed;
    }
    const char* name = ++_p;
    while (isNameChar(*_p)) ++_p;
    _name.assign(name, static_cast<size_t>(_p - name));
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
        _names.push_back(_name);
        return eOpened;
      }
      if (!attribute()) return eFailed;
    }
  }

  // The end tag of the innermost open element: "</", its name and ">",
  // white space allowed before the ">".
  bool endTag() {
    const std::string& name = _names.back();
    if (std::strncmp(_p + 2, name.c_str(), name.size()) != 0) return false;
    _p += 2 + name.size();
    skipSpace();
    if (*_p != '>') return false;
    ++_p;
    return true;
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
  // The names of the open elements, and of the one being started.
  std::vector<std::string> _names;
  std::string _name;
};

}  // namespace

bool nestedDeeperThan(const char* text, int limit) { return CNestingScan(text).exceeds(limit); }

}  // namespace kiv
