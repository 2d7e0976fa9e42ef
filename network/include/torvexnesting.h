#ifndef TORVEXNESTING_H
#define TORVEXNESTING_H

namespace kiv {

// True when TinyXML, parsing text in its single-byte encoding, would nest
// elements deeper than limit before it ends or fails. TinyXML parses by
// recursion, so a hostile document must be refused before it is parsed.
// text must already be prepared (prepareTorvexText): every "&" begins an
// entity, so that no entity hides a quote or a tag.
bool nestedDeeperThan(const char* text, int limit);

}  // namespace kiv

#endif
