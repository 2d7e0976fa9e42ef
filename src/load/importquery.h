// Statements sent one at a time, each waiting for its answer: the frame of
// the import's transaction (CImportTransaction), and the form by which the
// passes' statements, which go through a CStatementPipeline, are judged: one
// whose failure ends the run, and one whose failure is reported and passed
// over.
#ifndef TORVEX_IMPORTQUERY_H
#define TORVEX_IMPORTQUERY_H

#include <libpq-fe.h>

#include <cstddef>
#include <string>

#include "common/statement.h"

namespace torvex {
namespace load {

// Sends the statement; a status other than command OK or tuples OK is
// reported and ends the run with status 1.
CResult runQuery(PGconn* conn, const std::string& query);

// Sends the statement inside a savepoint of its own. A failure is reported
// and undone back to the savepoint, so that the transaction goes on; the
// result is then missing (it names no column and holds no row).
CResult runPassedOver(PGconn* conn, const std::string& query, ExecStatusType expected);

// The number of statements sent so far through the functions above.
std::size_t statementsSent();

}  // namespace load
}  // namespace torvex

#endif
