/*
 * Writes XML piece by piece into a buffer that goes to the stream when it is large enough at the
 * start of an element, and at finish(). A start tag stays without its ">" until the first child
 * arrives or the element ends, so attributes must follow beginElement() directly. The stack of
 * open elements records the number and kind of children, which decides the line breaks. With a
 * null stream the calls do nothing.
 */
#include "torvexemitter.h"

#include <cctype>
#include <ostream>

namespace kiv {

namespace {

const std::size_t kFlushSize = 1 << 16;

// Length of the character reference "&#x", hex digits, ";" at pos, else 0.
// Only such a reference is passed through: any other run starting with
// "&#x" could carry markup into the file.
size_t charRefLength(std::string_view s, size_t pos) {
  if (s.compare(pos, 3, "&#x") != 0) return 0;
  size_t i = pos + 3;
  while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) ++i;
  // "&#x41;" gives 6, while "&#x;" and a reference without its semicolon give 0.
  if (i == pos + 3 || i == s.size() || s[i] != ';') return 0;
  return i + 1 - pos;
}

bool plain(unsigned char c) { return c >= 32 && c <= 126 && c != '&' && c != '<' && c != '>' && c != '"' && c != '\''; }

}  // namespace

// Copies runs of plain characters whole and handles the others one at a time: "a<b" becomes
// "a&lt;b", and a tab becomes "&#x09;".
void appendEscaped(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Bytes that stand for themselves go over in one piece.
    size_t run = i;
    while (run < n && plain(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.data() + i, run - i);
    if (run == n) break;
    i = run;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '&': {
        const size_t ref = charRefLength(text, i);
        if (ref) {
          out.append(text.data() + i, ref);
          // One less than the length, because the increment at the end of the loop adds the last
          // step.
          i += ref - 1;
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
        out += "&#x";
        out += hex[c >> 4];
        out += hex[c & 15];
        out += ';';
    }
    ++i;
  }
}

CTorvexEmitter::CTorvexEmitter(std::ostream* out) : _out(out), _depth(0) {
  // The size is tested only when an element begins, so the buffer can pass the limit; the extra
  // room makes a reallocation less likely.
  if (out) _buf.reserve(kFlushSize + 4096);
}

void CTorvexEmitter::declaration(const char* version, const char* encoding, const char* standalone) {
  if (!_out) return;
  if (_depth) child(false);
  _buf += "<?xml ";
  const std::pair<const char*, const char*> fields[] = {
      {"version", version}, {"encoding", encoding}, {"standalone", standalone}};
  for (const auto& f : fields) {
    // An empty string leaves its field out. The pointers themselves must not be null.
    if (*f.second) {
      _buf += f.first;
      _buf += "=\"";
      appendEscaped(_buf, f.second);
      _buf += "\" ";
    }
  }
  _buf += "?>";
  lineEnd();
}

void CTorvexEmitter::beginElement(std::string_view name) {
  if (!_out) return;
  if (_buf.size() >= kFlushSize) flush();
  if (_depth) child(false);
  indent(_depth);
  _buf += '<';
  appendEscaped(_buf, name);
  // Entries stay in the vector after their element ends and are reused at the same depth, so
  // _depth, not the vector's size, tells how many are open.
  if (_open.size() == _depth) _open.emplace_back();
  COpen& e = _open[_depth++];
  e.name.assign(name.data(), name.size());
  e.children = 0;
  e.bFirstText = false;
}

void CTorvexEmitter::attribute(std::string_view name, std::string_view value) {
  if (!_out) return;
  // Both kinds of quote are escaped inside the value anyway, so either choice delimits it
  // properly.
  const char quote = value.find('"') == std::string_view::npos ? '"' : '\'';
  _buf += ' ';
  appendEscaped(_buf, name);
  _buf += '=';
  _buf += quote;
  appendEscaped(_buf, value);
  _buf += quote;
}

void CTorvexEmitter::endElement() {
  if (!_out) return;
  // Needs an open element. The reference stays valid because lowering _depth removes nothing from
  // the vector.
  const COpen& e = _open[--_depth];
  if (e.children == 0) {
    _buf += " />";
  } else {
    // An element whose sole child is text closes on the same line, as in <a>x</a>; otherwise the
    // end tag gets a line of its own.
    if (e.children > 1 || !e.bFirstText) {
      _buf += '\n';
      indent(_depth);
    }
    _buf += "</";
    appendEscaped(_buf, e.name);
    _buf += '>';
  }
  lineEnd();
}

void CTorvexEmitter::text(const std::string& value, bool bCData) {
  if (!_out) return;
  if (_depth) child(true);
  if (bCData) {
    // Character data goes in unescaped, on a line of its own.
    _buf += '\n';
    indent(_depth);
    _buf += "<![CDATA[" + value + "]]>\n";
  } else {
    appendEscaped(_buf, value);
  }
  lineEnd();
}

void CTorvexEmitter::comment(const std::string& value) {
  if (!_out) return;
  if (_depth) child(false);
  indent(_depth);
  _buf += "<!--" + value + "-->";
  lineEnd();
}

void CTorvexEmitter::unknown(const std::string& value) {
  if (!_out) return;
  if (_depth) child(false);
  indent(_depth);
  _buf += "<" + value + ">";
  lineEnd();
}

void CTorvexEmitter::finish() {
  if (_out) flush();
}

// Must run before a child's own bytes are written, since the first child completes the parent's
// start tag here.
void CTorvexEmitter::child(bool bText) {
  COpen& parent = _open[_depth - 1];
  if (parent.children++ == 0) {
    _buf += '>';
    parent.bFirstText = bText;
  }
  if (!bText) _buf += '\n';
}

void CTorvexEmitter::lineEnd() {
  // Inside an element the line break comes from the next child or the end tag, so one is added
  // here only at the top level.
  if (_depth == 0) _buf += '\n';
}

void CTorvexEmitter::indent(std::size_t depth) { _buf.append(depth * 4, ' '); }

void CTorvexEmitter::flush() {
  _out->write(_buf.data(), static_cast<std::streamsize>(_buf.size()));
  _buf.clear();
}

}  // namespace kiv
