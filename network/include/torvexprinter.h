#ifndef TORVEXPRINTER_H
#define TORVEXPRINTER_H

#include <tinyxml.h>

#include <functional>
#include <iosfwd>
#include <string>

namespace kiv {

// Writes doc through the Torvex emitter: TinyXML's layout, every name and
// value escaped as a Torvex file carries it.
void printTorvex(std::ostream& out, const TiXmlDocument& doc);

// Saves what print writes on the stream it is given to path. The bytes go
// to a temporary file in the same folder that replaces path only once it is
// completely written, so a failed save leaves no partial file behind. On
// failure returns false and says why in error. When print throws, the
// temporary file is removed and the exception passes on.
bool saveTorvexFile(const std::function<void(std::ostream&)>& print, const std::string& path, std::string& error);

// saveTorvexFile of doc through printTorvex.
bool saveTorvexFile(const TiXmlDocument& doc, const std::string& path, std::string& error);

}  // namespace kiv

#endif
