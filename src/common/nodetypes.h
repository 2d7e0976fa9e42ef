// The store's node-type names, each also the name of the table that holds
// the nodes of that type, and the node classes they stand for.
#ifndef TORVEX_NODETYPES_H
#define TORVEX_NODETYPES_H

#include <string>

#include "netxml2.h"

namespace torvex {

// The node class of a store node-type name; exact, case-sensitive, and
// MMNONE for any name outside the nine.
kiv::EMetaMatrix nodeType2EMM(std::string nodeType);

// The store's name of a node class; empty for any other value.
std::string EMM2nodeType(kiv::EMetaMatrix type);

}  // namespace torvex

#endif
