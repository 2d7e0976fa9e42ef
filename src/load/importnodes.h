// The first two store steps of an import: the file's document row, and the
// node pass that finds or inserts every node, links it to the document and
// writes its properties into its class table.
#ifndef TORVEX_IMPORTNODES_H
#define TORVEX_IMPORTNODES_H

#include <string>

#include "common/nodetypes.h"
#include "load/settledids.h"
#include "load/statementpipeline.h"
#include "netxml2.h"

namespace torvex {
namespace load {

// Inserts the document row of the input file; its identifier as text.
std::string setSource(CStatementPipeline& pipe, const std::string& path);

// The node pass over every node set of the network: each node is found or
// inserted, linked to the document and given its properties. It works on
// copies of the node sets, so the network keeps the identifiers of the file;
// what each node became in the store is returned for the edge pass.
CSettledIds getNodes(CStatementPipeline& pipe, const CNetwork& myNetwork, const std::string& documentID);

}  // namespace load
}  // namespace torvex

#endif
