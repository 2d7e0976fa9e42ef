// Loading the nodes of the export view, and the edges among them, from the
// store into the exported network.
#ifndef TORVEX_EXPORTNETWORK_H
#define TORVEX_EXPORTNETWORK_H

#include <libpq-fe.h>

#include <cstddef>
#include <string>
#include <vector>

#include "common/nodetypes.h"
#include "netxml2.h"

namespace torvex {
namespace dump {

// A node-type name as the table name in a statement: a quoted identifier of
// its lower-case form (A to Z only), inner double quotes doubled, so that a
// name taken from the store cannot change the statement.
std::string storeTableName(const std::string& nodeType);

// A row of nodetype as the loading read it: the type's name, and its count,
// the number of rows that its node query returned.
struct CNodeType {
  std::string name;
  int count;
};
typedef std::vector<CNodeType> NodeTypes;

// One node set per row of nodetype, in the store's order, holding the type's
// nodes in the export view with their non-empty columns as attributes; the
// rows with their counts. A failed statement is reported and ends the run
// with status 1.
NodeTypes getNodes(PGconn* conn, CNetwork* myNetwork);

// The graph between the classes of the two types; added when the network
// has none and both types hold nodes in the view. The graph vector's end
// when the pair gets no graph. A graph that the network refuses (a side of
// more than 32767 nodes, or not the size of its node set) is reported on a
// line of its own and counted in `leftOut`.
CNetwork::GraphIterator makeGraph(const CNodeType& source, const CNodeType& target, CNetwork* myNetwork,
                                  std::size_t& leftOut);

// One graph per ordered pair of the types that holds nodes on both sides,
// with the pair's edges whose two ends lie in the view; returns the number
// of pairs whose graph the network refused, which the file then lacks. A
// failed statement is reported and ends the run with status 1.
std::size_t getEdges(PGconn* conn, CNetwork* myNetwork, const NodeTypes& types);

}  // namespace dump
}  // namespace torvex

#endif
