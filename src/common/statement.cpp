/*
 * Sends SQL text through libpq and holds each result in an owner that clears it. requireStatus
 * sends, tests the status, and either hands the result on or ends the run through failStatement;
 * reportFailure prints the same text but returns. The escaping functions take the connection
 * because its encoding and settings decide how a value is escaped.
 */
#include "common/statement.h"

#include <iostream>
#include <vector>

#include "common/connection.h"
#include "common/runexit.h"

namespace torvex {

CResult& CResult::operator=(CResult&& other) noexcept {
  // Without this test a self-move would clear the result and then null the only pointer to it.
  if (this != &other) {
    PQclear(_pResult);
    _pResult = other._pResult;
    other._pResult = nullptr;
  }
  return *this;
}

// A missing result matches no status, not even PGRES_FATAL_ERROR, which libpq itself gives for
// null.
bool CResult::hasStatus(ExecStatusType status) const {
  return _pResult != nullptr && PQresultStatus(_pResult) == status;
}

CResult sendStatement(PGconn* conn, const std::string& statement) { return CResult(PQexec(conn, statement.c_str())); }

std::string queryFailure(const std::string& statement, const std::string& reason) {
  if (statement.size() <= kShownStatementBytes) return "Error executing query " + statement + "\n" + reason;
  return "Error executing query " + statement.substr(0, kShownStatementBytes) + "... (" +
         std::to_string(statement.size() - kShownStatementBytes) + " more bytes left out)\n" + reason;
}

namespace {

std::string failureText(PGconn* conn, const std::string& statement, const CResult& result) {
  std::string error = PQresultErrorMessage(result.get());
  // PQresultErrorMessage gives an empty string for a null result, so a missing result also ends up
  // with the connection's text.
  if (error.empty()) error = connectionFailure(conn) + PQerrorMessage(conn);
  return queryFailure(statement, error);
}

}  // namespace

void reportFailure(PGconn* conn, const std::string& statement, const CResult& result) {
  std::cout << failureText(conn, statement, result);
}

void failStatement(PGconn* conn, const std::string& statement, const CResult& result) {
  failRun(failureText(conn, statement, result));
}

CResult requireStatus(PGconn* conn, const std::string& statement, std::initializer_list<ExecStatusType> accepted) {
  CResult result = sendStatement(conn, statement);
  for (ExecStatusType status : accepted)
    if (result.hasStatus(status)) return result;
  failStatement(conn, statement, result);
}

bool tryEscapeLiteral(PGconn* conn, const std::string& value, std::string& escaped, std::string& failure) {
  // Plain ASCII without a quote or a backslash escapes to itself.
  bool plain = true;
  for (const unsigned char c : value) plain = plain && c > 0 && c < 0x80 && c != '\'' && c != '\\';
  if (plain) {
    escaped = value;
    return true;
  }
  // libpq adds its reason to what the connection's last failed statement
  // left there, which is not this failure's.
  const std::string before = PQerrorMessage(conn);
  // Each byte may be doubled and a zero byte ends the output, so a value of 3 bytes gets room for
  // 7.
  std::vector<char> buffer(2 * value.size() + 1);
  int error = 0;
  const std::size_t length = PQescapeStringConn(conn, buffer.data(), value.data(), value.size(), &error);
  if (error == 0) {
    escaped.assign(buffer.data(), length);
    return true;
  }
  std::string reason = PQerrorMessage(conn);
  // Cuts the old text only when the new one extends it: "A" before and "AB" now leaves "B", while
  // an unchanged or unrelated text stays whole.
  if (reason.size() > before.size() && reason.compare(0, before.size(), before) == 0) reason.erase(0, before.size());
  failure = "Could not escape a value for the store: " + reason;
  return false;
}

std::string escapeLiteral(PGconn* conn, const std::string& value) {
  std::string escaped;
  std::string failure;
  if (!tryEscapeLiteral(conn, value, escaped, failure)) failRun(failure);
  return escaped;
}

}  // namespace torvex
