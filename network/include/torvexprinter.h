#ifndef TORVEXPRINTER_H
#define TORVEXPRINTER_H

#include <tinyxml.h>

#include <iosfwd>
#include <string>

namespace kiv {

// Appends text to out as a Torvex file carries an attribute name or value:
// markup characters as named entities, bytes outside printable ASCII as
// "&#xHH;", and a well-formed hexadecimal character reference unchanged.
void appendEscaped(std::string& out, const std::string& text);

// Writes doc in TinyXML's layout (declaration line, four blanks per level,
// "<x />" for an element without children), every name and value escaped
// by appendEscaped. TinyXML's own printer would write raw high bytes and
// escape the "&" of a character reference a second time.
void printTorvex(std::ostream& out, const TiXmlDocument& doc);

// Saves doc to path through printTorvex. The bytes go to a temporary file in
// the same folder that replaces path only once it is completely written, so
// a failed save leaves no partial file behind. On failure returns false and
// says why in error.
bool saveTorvexFile(const TiXmlDocument& doc, const std::string& path, std::string& error);

}  // namespace kiv

#endif
