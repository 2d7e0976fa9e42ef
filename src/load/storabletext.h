// Store text cannot hold the byte 0, which a Torvex file can carry. Sent on,
// such a text would be cut at that byte, and two different nodes could merge
// into one; so a file with one is refused before anything is stored.
#ifndef TORVEX_STORABLETEXT_H
#define TORVEX_STORABLETEXT_H

#include "netxml2.h"

namespace torvex {
namespace load {

// Reports the first node or edge whose identifier, or the name or the value
// of one of whose properties, holds a zero byte, and ends the run with
// status 1. Every property counts: whether the store has a column for it is
// known only once the import has begun.
void requireStorableText(const CNetwork& net);

}  // namespace load
}  // namespace torvex

#endif
