// How the importer sends its statements: the ones whose failure ends the run,
// the ones whose failure is reported and passed over, and the ones that must
// give a value. The transaction they run in is a CImportTransaction.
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

// runQuery, then the text of the first column of the first row. A query
// that gives no row, or a NULL there, is reported and ends the run with
// status 1.
std::string runValueQuery(PGconn* conn, const std::string& query);

// The number of statements sent so far through the functions above.
std::size_t statementsSent();

// The number of statements that runPassedOver reported and undid so far.
std::size_t statementsPassedOver();

}  // namespace load
}  // namespace torvex

#endif
