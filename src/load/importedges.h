// The last pass of an import: every edge of every graph into the store's edge
// table, with its edge type registered in edgetypes when that type is new.
#ifndef TORVEX_IMPORTEDGES_H
#define TORVEX_IMPORTEDGES_H

#include "load/settledids.h"
#include "load/statementpipeline.h"
#include "netxml2.h"

namespace torvex {
namespace load {

// Edges name their nodes by the identifiers the node pass settled on: the
// file's, unless a node was renamed or found under another identifier. An
// edge whose identifier the store holds is left alone; a failed insert is
// reported and passed over. The weight is not stored.
void getEdges(CStatementPipeline& pipe, const CNetwork& myNetwork, const CSettledIds& settled);

}  // namespace load
}  // namespace torvex

#endif
