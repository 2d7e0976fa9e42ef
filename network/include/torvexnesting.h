#ifndef TORVEXNESTING_H
#define TORVEXNESTING_H

#include <string>

namespace kiv {

// True when TinyXML, parsing the bytes of a file as the loading prepares
// them, would nest elements deeper than limit before it ends or fails.
// TinyXML parses by recursion, so a hostile document must be refused
// before it is parsed. The bytes go through the stream reader's parser, so
// that both readers find the same first fault.
bool nestedDeeperThan(const std::string& bytes, int limit);

}  // namespace kiv

#endif
