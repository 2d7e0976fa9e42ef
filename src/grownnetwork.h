// The grown-network export: the seed network read from a Torvex file, and
// the export view that the store grows from the seed's nodes.
#ifndef TORVEX_GROWNNETWORK_H
#define TORVEX_GROWNNETWORK_H

#include "netxml2.h"

#include <libpq-fe.h>

#include <string>

// Reads the Torvex file into inputNetwork. A file that cannot be loaded, or
// whose content the binder refuses, is reported and ends the run with
// status 1; nothing of the store is touched before.
void readSeedNetwork(const std::string& inputFile, CNetwork& inputNetwork);

// Creates fullnetwork_internal over the seed's node ids, then the export
// view from the store's fullnetwork. A failed statement, as for a seed
// without nodes, is reported and ends the run with status 1.
void getFullNet(PGconn* conn, const CNetwork* myNetwork);

#endif
