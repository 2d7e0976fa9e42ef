#ifndef TORVEXPARSER_H
#define TORVEXPARSER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hashslots.h"
#include "torvexsource.h"

namespace kiv {

// The attributes of one start tag, in their order: name and value, the
// value with its references turned into bytes as TinyXML reads them.
typedef std::pair<std::string, std::string> TorvexAttribute;

// Receives the elements of a document in document order: each when its
// start tag has been read, and again at its end. Nothing else of the
// document is reported. A document that turns out not to parse has been
// reported up to where it fails.
class ITorvexElements {
 public:
  virtual ~ITorvexElements() {}
  virtual void startElement(const std::string& name, const TorvexAttribute* attributes, size_t count) = 0;
  virtual void endElement() = 0;
};

// Parses a prepared Torvex text as TinyXML parses it in its single-byte
// encoding, taking the same decision at every byte, without building a
// document: it accepts what TinyXML accepts, reports the same elements with
// the same attributes, and fails where TinyXML fails with TinyXML's
// description of the fault. Elements nested deeper than the limit are
// refused as loadTorvexText refuses them. It holds one start tag at a time.
class CTorvexParser {
 public:
  CTorvexParser(CTorvexSource& source, ITorvexElements& elements, int maxNesting);
  CTorvexParser(const CTorvexParser&) = delete;
  CTorvexParser& operator=(const CTorvexParser&) = delete;

  // False when the text does not parse; error then holds the reason.
  bool parse(std::string& error);
  // True when the parse failed at an element nested deeper than the limit.
  bool tooDeep() const { return _bTooDeep; }

 private:
  enum ENode { eElement, eDeclaration, eComment, eCData, eUnknown };

  bool is(char c, int cls) const;
  bool isSpace(char c) const;
  bool isNameStart(char c) const;
  bool isNameChar(char c) const;
  char at(size_t k) { return _src.at(k); }
  void skip(size_t n) { _src.skip(n); }
  bool startsWith(const char* s);
  bool startsWithNoCase(const char* s);
  // Passes white space; false when called at the end of the text.
  bool skipSpace();
  void fail(int code);

  ENode identify();
  // Each node parser is false where TinyXML's returns no position: the
  // parse of the enclosing node then ends, with or without an error.
  bool parseNode(ENode kind, int depth);
  bool parseElement(int depth);
  bool parseContent(int depth);
  bool parseText();
  bool parseDeclaration();
  bool parseComment();
  bool parseCData();
  bool parseUnknown();
  bool parseAttribute(std::string& name, std::string& value, bool bReport);
  bool readQuoted(char quote, std::string& value);
  void readName(std::string& name);
  // False when the name of attribute i is one of the start tag's before it.
  bool firstOfItsName(size_t i);

  CTorvexSource& _src;
  ITorvexElements& _elements;
  int _nMaxNesting;
  std::string _error;
  bool _bFailed;
  bool _bTooDeep;
  // The names of the open elements, one per level so that none moves, and
  // the attributes of the start tag being read, kept for their room.
  std::vector<std::string> _names;
  std::vector<TorvexAttribute> _attributes;
  size_t _nAttributes;
  // The start tag's attributes by the hash of their names, once it has
  // more than a few, so that a tag of any length is checked for a repeated
  // name in linear time. Positions fit 32 bits: each attribute is held in
  // memory, which runs out long before 2^32 of them.
  CHashSlotsT<std::uint32_t> _byName;
  unsigned char _classes[256];
};

}  // namespace kiv

#endif
