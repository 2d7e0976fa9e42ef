#include "load/importquery.h"

namespace torvex {
namespace load {

namespace {

std::size_t sent = 0;

CResult send(PGconn* conn, const std::string& query) {
  ++sent;
  return sendStatement(conn, query);
}

}  // namespace

CResult runQuery(PGconn* conn, const std::string& query) {
  ++sent;
  return requireStatus(conn, query);
}

CResult runPassedOver(PGconn* conn, const std::string& query, ExecStatusType expected) {
  // A failed statement would otherwise leave the whole transaction refused,
  // and the commit would quietly roll everything back.
  runQuery(conn, "SAVEPOINT torvex_passed_over");
  CResult result = send(conn, query);
  if (result.hasStatus(expected)) {
    runQuery(conn, "RELEASE SAVEPOINT torvex_passed_over");
    return result;
  }
  reportFailure(conn, query, result);
  runQuery(conn, "ROLLBACK TO SAVEPOINT torvex_passed_over");
  runQuery(conn, "RELEASE SAVEPOINT torvex_passed_over");
  return CResult();
}

std::size_t statementsSent() { return sent; }

}  // namespace load
}  // namespace torvex
