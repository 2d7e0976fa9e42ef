#ifndef TORVEXLOADER_H
#define TORVEXLOADER_H

#include <tinyxml.h>

#include <string>

namespace kiv {

// Deepest element nesting a Torvex file may have. TinyXML parses nested
// elements by recursion and overflows its stack on very deep documents; a
// Torvex file needs seven levels.
const int kMaxTorvexNesting = 256;

// Parses the bytes of a Torvex file into doc so that every attribute value
// comes back byte for byte as the file escapes it: a byte-order mark is
// dropped, line ends are normalised as TinyXML's file loading does, an "&"
// that starts no entity stands for itself, and "&#xHH;" becomes the one byte
// HH (TinyXML's single-byte encoding). On failure doc is left empty, error
// holds TinyXML's description of the fault and the result is false.
bool loadTorvexText(std::string bytes, TiXmlDocument& doc, std::string& error);

// loadTorvexText on the contents of the file at path.
bool loadTorvexFile(const std::string& path, TiXmlDocument& doc, std::string& error);

}  // namespace kiv

#endif
