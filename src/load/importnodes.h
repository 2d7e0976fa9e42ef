// The first two store steps of an import: the file's document row, and the
// node pass that finds or inserts every node, links it to the document and
// writes its properties into its class table.
#ifndef TORVEX_IMPORTNODES_H
#define TORVEX_IMPORTNODES_H

#include <libpq-fe.h>

#include <string>

#include "load/settledids.h"
#include "netxml2.h"

namespace torvex {
namespace load {

// The store's name of a node class, which is also the name of the table that
// holds the nodes of that class; empty for any other value.
std::string EMM2nodeType(kiv::EMetaMatrix type);

// Inserts the document row of the input file; its identifier as text.
std::string setSource(PGconn* conn, const std::string& path);

// Finds or inserts the node in its class table's class; returns the
// identifier under which the store holds it, which for a node found through
// an alias is the canonical one. An identifier that the store holds in
// another class is prefixed with the table name and looked up again, which
// changes the node's identifier.
std::string insertNode(PGconn* conn, const std::string& tableName, CNodeSet::iterator nodeIt);

// The node pass over every node set of the network. It works on copies of
// the node sets, so the network keeps the identifiers of the file; what each
// node became in the store is returned for the edge pass.
CSettledIds getNodes(PGconn* conn, const CNetwork& myNetwork, const std::string& documentID);

}  // namespace load
}  // namespace torvex

#endif
