/*
 * Counts each statement before it is sent, so one that ends the run counts too.
 */
#include "load/importquery.h"

namespace torvex {
namespace load {

namespace {

std::size_t sent = 0;

}  // namespace

CResult runQuery(PGconn* conn, const std::string& query) {
  ++sent;
  return requireStatus(conn, query);
}

std::size_t statementsSent() { return sent; }

}  // namespace load
}  // namespace torvex
