// Statements sent one at a time, each waiting for its answer: the frame of
// the import's transaction (CImportTransaction). The passes' statements go
// through a CStatementPipeline.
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

// The number of statements sent so far through runQuery.
std::size_t statementsSent();

}  // namespace load
}  // namespace torvex

#endif
