// The export view: the store view whose column nodeid lists the nodes to
// export, and its removal after the commit. The exporter's views are
// temporary, the session's own: runs side by side can use the same names,
// a role that may only read can create them, and none outlives its session.
#ifndef TORVEX_EXPORTVIEW_H
#define TORVEX_EXPORTVIEW_H

#include <libpq-fe.h>

#include <ctime>
#include <string>

namespace torvex {
namespace dump {

// The run's one export-view name, set once by main before anything else.
const std::string& dbView();
void dbView(const std::string& name);
std::string exportViewName(std::time_t startTime);

// What the loading reads the nodes to export from: the export view, unless
// its rows were taken into a table (readOnce) since the view was named.
const std::string& exportRows();

// Takes the export view's rows into a temporary table, which the loading
// then reads instead, so that a view that the store computes anew each time
// it is read is computed once. The transaction's one snapshot makes the
// rows those the view gives; the table goes at the commit. A failure is
// reported and ends the run with status 1.
void readOnce(PGconn* conn);

// Each creates the export view or, when a statement fails, reports it and
// ends the run with status 1. An empty centre or document id gives the view
// over all nodes.
void getDefaultView(PGconn* conn);
void getEgoNet(PGconn* conn, const std::string& egoCenter, int egoDistance);
void getDocNet(PGconn* conn, const std::string& docID);

// Drops fullnetwork_internal if it exists, then the export view; a failed
// drop of the export view ends the run with status 1.
void dropEgoNet(PGconn* conn);

}  // namespace dump
}  // namespace torvex

#endif
