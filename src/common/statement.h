// Sending statements to the store and reporting their failures.
#ifndef TORVEX_STATEMENT_H
#define TORVEX_STATEMENT_H

#include <libpq-fe.h>

#include <cstddef>
#include <initializer_list>
#include <string>

namespace torvex {

// Owns one statement result (which may be missing).
class CResult {
 public:
  explicit CResult(PGresult* result = nullptr) : _pResult(result) {}
  ~CResult() { PQclear(_pResult); }
  CResult(CResult&& other) noexcept : _pResult(other._pResult) { other._pResult = nullptr; }
  CResult& operator=(CResult&& other) noexcept;
  CResult(const CResult&) = delete;
  CResult& operator=(const CResult&) = delete;

  PGresult* get() const { return _pResult; }
  bool hasStatus(ExecStatusType status) const;

 private:
  PGresult* _pResult;
};

CResult sendStatement(PGconn* conn, const std::string& statement);

// The most of a failed statement that its report shows: a statement can be
// as large as the data it carries.
const std::size_t kShownStatementBytes = 4096;

// The report of a failed statement: "Error executing query", the statement
// (a longer one cut after kShownStatementBytes, with the number of bytes
// left out), and the reason on the next line.
std::string queryFailure(const std::string& statement, const std::string& reason);

// Prints the report of a failed statement with the store's error text; when
// the result has none (as when the connection was never made), libpq's
// connection error instead.
void reportFailure(PGconn* conn, const std::string& statement, const CResult& result);

// Reports the failed statement as reportFailure does and ends the run with
// status 1.
[[noreturn]] void failStatement(PGconn* conn, const std::string& statement, const CResult& result);

// Sends the statement; a status outside `accepted` is reported and ends the
// run with status 1.
CResult requireStatus(PGconn* conn, const std::string& statement,
                      std::initializer_list<ExecStatusType> accepted = {PGRES_COMMAND_OK, PGRES_TUPLES_OK});

// The value escaped for use between the single quotes of an SQL string
// literal, through the connection's escaping (quotes, and backslashes where
// the store reads them as escapes). A value it cannot escape ends the run
// with status 1.
std::string escapeLiteral(PGconn* conn, const std::string& value);

// As escapeLiteral, for a caller that ends the run itself: false for a value
// that the connection cannot escape, with `failure` the text to end it with.
bool tryEscapeLiteral(PGconn* conn, const std::string& value, std::string& escaped, std::string& failure);

}  // namespace torvex

#endif
