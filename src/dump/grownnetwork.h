// The grown-network export: the export view that the store grows from the
// nodes of a seed network read from a Torvex file.
#ifndef TORVEX_GROWNNETWORK_H
#define TORVEX_GROWNNETWORK_H

#include <libpq-fe.h>

#include "netxml2.h"

namespace torvex {
namespace dump {

// Refuses a seed with a node id that holds a zero byte: the store would see
// the id cut there, and grow the network of another node. Ends the run with
// status 1.
void requireStorableSeed(const CNetwork& seed);

// Creates fullnetwork_internal (temporary, as the export view) over the
// seed's node ids, then the export view from the store's fullnetwork, whose
// rows it reads once for the loading (readOnce). A failed statement, as for
// a seed without nodes, is reported and ends the run with status 1.
void getFullNet(PGconn* conn, const CNetwork* myNetwork);

}  // namespace dump
}  // namespace torvex

#endif
