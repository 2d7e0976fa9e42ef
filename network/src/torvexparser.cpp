#include "torvexparser.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "torvexfileread.h"

namespace kiv {

namespace {

// TinyXML's character classes in its single-byte encoding, under the
// locale in force when the parser is made: every byte from 127 up counts
// as a letter.
enum { kSpace = 1, kNameStart = 2, kNameChar = 4 };

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// TinyXML's description of one of its error codes.
std::string tinyXmlError(int code) {
  TiXmlDocument doc;
  doc.SetError(code, nullptr, nullptr, TIXML_ENCODING_LEGACY);
  return doc.ErrorDesc();
}

const struct {
  const char* text;
  char byte;
} kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

}  // namespace

CTorvexParser::CTorvexParser(CTorvexSource& source, ITorvexElements& elements, int maxNesting)
    : _src(source),
      _elements(elements),
      _nMaxNesting(maxNesting),
      _bFailed(false),
      _bTooDeep(false),
      _names(static_cast<size_t>(maxNesting > 0 ? maxNesting : 0)),
      _nAttributes(0) {
  for (int u = 0; u < 256; ++u) {
    const char c = static_cast<char>(u);
    const bool letter = u >= 127 || std::isalpha(u);
    _classes[u] = static_cast<unsigned char>(
        (std::isspace(u) || c == '\n' || c == '\r' ? kSpace : 0) | (letter || c == '_' ? kNameStart : 0) |
        (letter || std::isdigit(u) || c == '_' || c == '-' || c == '.' || c == ':' ? kNameChar : 0));
  }
}

bool CTorvexParser::is(char c, int cls) const { return (_classes[static_cast<unsigned char>(c)] & cls) != 0; }
bool CTorvexParser::isSpace(char c) const { return is(c, kSpace); }
bool CTorvexParser::isNameStart(char c) const { return is(c, kNameStart); }
bool CTorvexParser::isNameChar(char c) const { return is(c, kNameChar); }

bool CTorvexParser::startsWith(const char* s) {
  for (size_t k = 0; s[k]; ++k)
    if (at(k) != s[k]) return false;
  return true;
}

bool CTorvexParser::startsWithNoCase(const char* s) {
  for (size_t k = 0; s[k]; ++k)
    if (std::tolower(static_cast<unsigned char>(at(k))) != s[k]) return false;
  return true;
}

bool CTorvexParser::skipSpace() {
  if (!at(0)) return false;
  while (isSpace(at(0))) skip(1);
  return true;
}

// The first error stands, as in TinyXML.
void CTorvexParser::fail(int code) {
  if (_bFailed) return;
  _bFailed = true;
  _error = tinyXmlError(code);
}

bool CTorvexParser::parse(std::string& error) {
  _bFailed = _bTooDeep = false;
  _error.clear();
  bool any = false;
  if (!at(0)) {
    fail(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
  } else {
    bool more = skipSpace();
    // The document level ends at anything but markup, without an error.
    while (more && at(0) == '<') {
      any = true;
      more = parseNode(identify(), 1) && skipSpace();
    }
    if (!any) fail(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
  }
  error = _error;
  return !_bFailed;
}

CTorvexParser::ENode CTorvexParser::identify() {
  if (startsWithNoCase("<?xml")) return eDeclaration;
  if (startsWith("<!--")) return eComment;
  if (startsWith("<![CDATA[")) return eCData;
  if (startsWith("<!")) return eUnknown;
  return isNameStart(at(1)) ? eElement : eUnknown;
}

bool CTorvexParser::parseNode(ENode kind, int depth) {
  switch (kind) {
    case eElement: return parseElement(depth);
    case eDeclaration: return parseDeclaration();
    case eComment: return parseComment();
    case eCData: return parseCData();
    case eUnknown: break;
  }
  return parseUnknown();
}

void CTorvexParser::readName(std::string& name) {
  size_t k = 0;
  while (isNameChar(at(k))) ++k;
  name.assign(_src.bytes(), k);
  skip(k);
}

bool CTorvexParser::parseElement(int depth) {
  if (depth > _nMaxNesting) {
    if (!_bFailed) {
      _bFailed = _bTooDeep = true;
      _error = torvexNestingRefusal();
    }
    return false;
  }
  std::string& name = _names[static_cast<size_t>(depth) - 1];
  skip(1);
  readName(name);
  if (!at(0)) {
    fail(TiXmlBase::TIXML_ERROR_FAILED_TO_READ_ELEMENT_NAME);
    return false;
  }
  _nAttributes = 0;
  for (;;) {
    if (!skipSpace() || !at(0)) {
      fail(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
      return false;
    }
    if (at(0) == '/') {
      skip(1);
      if (at(0) != '>') {
        fail(TiXmlBase::TIXML_ERROR_PARSING_EMPTY);
        return false;
      }
      skip(1);
      _elements.startElement(name, _attributes.data(), _nAttributes);
      _elements.endElement();
      return true;
    }
    if (at(0) == '>') {
      skip(1);
      _elements.startElement(name, _attributes.data(), _nAttributes);
      if (!parseContent(depth) || !at(0)) {
        fail(TiXmlBase::TIXML_ERROR_READING_END_TAG);
        return false;
      }
      // The content stops at "</"; the tag must name this element, white
      // space may come before its ">".
      bool closes = at(1) == '/';
      for (size_t k = 0; closes && k < name.size(); ++k) closes = at(k + 2) == name[k];
      if (closes) {
        skip(name.size() + 2);
        if (skipSpace() && at(0) == '>') {
          skip(1);
          _elements.endElement();
          return true;
        }
      }
      fail(TiXmlBase::TIXML_ERROR_READING_END_TAG);
      return false;
    }
    if (_attributes.size() == _nAttributes) _attributes.emplace_back();
    TorvexAttribute& a = _attributes[_nAttributes];
    if (!parseAttribute(a.first, a.second, true) || !at(0)) {
      fail(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
      return false;
    }
    if (!firstOfItsName(_nAttributes)) {
      fail(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT);
      return false;
    }
    ++_nAttributes;
  }
}

bool CTorvexParser::firstOfItsName(size_t i) {
  const size_t kScanned = 8;
  const std::string& name = _attributes[i].first;
  if (i < kScanned) {
    for (size_t k = 0; k < i; ++k)
      if (_attributes[k].first == name) return false;
    return true;
  }
  const std::hash<std::string> hash;
  if (i == kScanned) {
    _byName = CHashSlotsT<std::uint32_t>();
    for (size_t k = 0; k < i; ++k) _byName.insert(hash(_attributes[k].first), static_cast<std::uint32_t>(k));
  }
  return _byName.insertNew(hash(name), static_cast<std::uint32_t>(i),
                           [&](std::uint32_t k) { return _attributes[k].first == name; });
}

// An element's content up to its end tag: true at the "</" that ends it,
// and also at the end of the text after white space, where TinyXML returns a
// position that its caller then refuses.
bool CTorvexParser::parseContent(int depth) {
  bool more = skipSpace();
  while (more && at(0)) {
    if (at(0) != '<')
      more = parseText();
    else if (at(1) == '/')
      return true;
    else
      more = parseNode(identify(), depth + 1);
    more = more && skipSpace();
  }
  if (!more) fail(TiXmlBase::TIXML_ERROR_READING_ELEMENT_VALUE);
  return more;
}

// Text runs to the next "<", which must not end the text. References hold
// no "<", so they need no reading here.
bool CTorvexParser::parseText() {
  while (at(0) && at(0) != '<') skip(1);
  return at(0) && at(1);
}

bool CTorvexParser::parseDeclaration() {
  skip(5);
  std::string name;
  std::string value;
  while (at(0)) {
    if (at(0) == '>') {
      skip(1);
      return true;
    }
    if (!skipSpace() || !at(0)) break;
    if (startsWithNoCase("version") || startsWithNoCase("encoding") || startsWithNoCase("standalone")) {
      if (!parseAttribute(name, value, false)) return false;
    } else {
      while (at(0) && at(0) != '>' && !isSpace(at(0))) skip(1);
    }
  }
  return false;
}

bool CTorvexParser::parseComment() {
  skip(4);
  while (at(0) && !startsWith("-->")) skip(1);
  if (at(0)) skip(3);
  return true;
}

// Character data must end before the end of the text, its "]]>" included.
bool CTorvexParser::parseCData() {
  skip(9);
  while (at(0) && !startsWith("]]>")) skip(1);
  if (!at(0)) return false;
  skip(3);
  return at(0) != '\0';
}

bool CTorvexParser::parseUnknown() {
  skip(1);
  while (at(0) && at(0) != '>') skip(1);
  if (at(0)) skip(1);
  return true;
}

// One attribute; bReport is false in a declaration, whose attributes
// TinyXML reads without reporting their faults.
bool CTorvexParser::parseAttribute(std::string& name, std::string& value, bool bReport) {
  const auto refuse = [&] {
    if (bReport) fail(TiXmlBase::TIXML_ERROR_READING_ATTRIBUTES);
    return false;
  };
  if (!skipSpace() || !at(0)) return false;
  if (!isNameStart(at(0))) return refuse();
  readName(name);
  if (!at(0)) return refuse();
  if (!skipSpace() || at(0) != '=') return refuse();
  skip(1);
  if (!skipSpace() || !at(0)) return refuse();
  value.clear();
  const char quote = at(0);
  if (quote == '"' || quote == '\'') {
    skip(1);
    return readQuoted(quote, value);
  }
  // A value without quotes runs to white space or the end of the tag, its
  // bytes taken as they stand.
  for (char c = at(0); c && !isSpace(c) && c != '/' && c != '>'; c = at(0)) {
    if (c == '"' || c == '\'') return refuse();
    value += c;
    skip(1);
  }
  return true;
}

// A quoted value up to its closing quote, which must not end the text.
// Every "&" of a prepared text begins one of the references read here.
bool CTorvexParser::readQuoted(char quote, std::string& value) {
  for (;;) {
    size_t k = 0;
    char c;
    while ((c = at(k)) && c != quote && c != '&') ++k;
    value.append(_src.bytes(), k);
    skip(k);
    if (!c) return false;
    if (c == quote) {
      skip(1);
      return at(0) != '\0';
    }
    if (at(1) == '#') {
      value += static_cast<char>(hexValue(at(3)) * 16 + hexValue(at(4)));
      skip(6);
    } else {
      // TinyXML drops the "&" of a reference it does not know.
      size_t length = 1;
      for (const auto& e : kEntities) {
        if (startsWith(e.text)) {
          value += e.byte;
          length = std::strlen(e.text);
          break;
        }
      }
      skip(length);
    }
  }
}

}  // namespace kiv
