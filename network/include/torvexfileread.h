// Reading a Torvex file into a TinyXML document: its bytes brought into the
// form TinyXML parses as the format means them, then parsed.
#ifndef TORVEXFILEREAD_H
#define TORVEXFILEREAD_H

#include <tinyxml.h>

#include <cstddef>
#include <string>

namespace kiv {

// Deepest element nesting a Torvex file may have. TinyXML parses nested
// elements by recursion and overflows its stack on very deep documents; a
// Torvex file needs seven levels.
const int kMaxTorvexNesting = 256;

// How the loading describes a file that cannot be read whole (TinyXML's own
// words for this case) and a document nested too deep.
extern const char* const kTorvexOpenFailure;
std::string torvexNestingRefusal();

// Opens the regular file at path for reading and sets size to its length;
// -1 when it cannot be opened or is not a regular file.
int openTorvexFile(const std::string& path, size_t& size);

// True when the "&" at p begins a reference that TinyXML turns into the
// character the file means: a named entity or "&#x" with two hex digits.
// Reads at most the six bytes from p, or up to the end of p's text.
bool startsTorvexEntity(const char* p);

// Brings the bytes of a file into the form TinyXML parses as the format
// means them: cut at a zero byte (where TinyXML stops reading), without a
// byte-order mark, line ends as TinyXML's file loading normalises them, and
// every "&" that starts no entity TinyXML reads correctly written as
// "&amp;", so that it stands for itself.
void prepareTorvexText(std::string& text);

// Parses the bytes of a Torvex file into doc: a document nested deeper
// than kMaxTorvexNesting before its first fault is refused, then
// prepareTorvexText, then TinyXML parses it in its single-byte encoding,
// in which "&#xHH;" becomes the one byte HH. So every attribute value
// comes back byte for byte as the file escapes it. On failure doc is left
// empty, error holds TinyXML's description of the fault (or of the
// refusal) and the result is false.
bool loadTorvexText(std::string bytes, TiXmlDocument& doc, std::string& error);

// loadTorvexText on the contents of the file at path.
bool loadTorvexFile(const std::string& path, TiXmlDocument& doc, std::string& error);

}  // namespace kiv

#endif
