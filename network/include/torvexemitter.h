// The one place that lays out and escapes the bytes of a Torvex file. The
// document printer and the stream writer both print through it.
#ifndef KIV_TORVEXEMITTER_H
#define KIV_TORVEXEMITTER_H

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

// Appends text to out as a Torvex file carries an attribute name or value:
// markup characters as named entities, bytes outside printable ASCII as
// "&#xHH;", and a well-formed hexadecimal character reference unchanged.
void appendEscaped(std::string& out, std::string_view text);

// Prints XML one piece at a time in TinyXML's layout: the declaration line,
// four blanks per level, "<x />" for an element without children, an element
// whose only child is text on one line, and every name and value escaped by
// appendEscaped. TinyXML's own printer would write raw high bytes and escape
// the "&" of a character reference a second time. The output is collected in
// a buffer of moderate size and handed to the stream piece by piece; finish
// hands over the rest. A stream that fails takes no further bytes, and
// printing goes on regardless: the caller tests the stream. Without a
// stream the emitter is silent: every call returns at once.
class CTorvexEmitter {
 public:
  explicit CTorvexEmitter(std::ostream* out);
  CTorvexEmitter(const CTorvexEmitter&) = delete;
  CTorvexEmitter& operator=(const CTorvexEmitter&) = delete;

  // The XML declaration; a field that is empty is left out.
  void declaration(const char* version, const char* encoding, const char* standalone);
  void beginElement(std::string_view name);
  // An attribute of the element begun last, before any of its children.
  void attribute(std::string_view name, std::string_view value);
  void endElement();
  void text(const std::string& value, bool bCData);
  void comment(const std::string& value);
  void unknown(const std::string& value);
  void finish();
  bool silent() const { return _out == nullptr; }

 private:
  struct COpen {
    std::string name;
    int children;
    bool bFirstText;
  };

  // Before a child of the element open at the top: its start tag is closed.
  void child(bool bText);
  // After a node at document level, which stands on a line of its own.
  void lineEnd();
  void indent(std::size_t depth);
  void flush();

  std::ostream* _out;
  std::string _buf;
  // The open elements, outermost first; slots past _depth are kept for reuse.
  std::vector<COpen> _open;
  std::size_t _depth;
};

}  // namespace kiv

#endif
