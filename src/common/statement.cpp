#include "common/statement.h"

#include <iostream>
#include <vector>

#include "common/connection.h"
#include "common/runexit.h"

namespace torvex {

CResult& CResult::operator=(CResult&& other) noexcept {
  if (this != &other) {
    PQclear(_pResult);
    _pResult = other._pResult;
    other._pResult = nullptr;
  }
  return *this;
}

bool CResult::hasStatus(ExecStatusType status) const {
  return _pResult != nullptr && PQresultStatus(_pResult) == status;
}

CResult sendStatement(PGconn* conn, const std::string& statement) { return CResult(PQexec(conn, statement.c_str())); }

void reportFailure(PGconn* conn, const std::string& statement, const CResult& result) {
  std::string error = PQresultErrorMessage(result.get());
  if (error.empty()) error = connectionFailure(conn) + PQerrorMessage(conn);
  std::cout << "Error executing query " << statement << "\n" << error;
}

CResult requireStatus(PGconn* conn, const std::string& statement, ExecStatusType expected) {
  CResult result = sendStatement(conn, statement);
  if (!result.hasStatus(expected)) {
    reportFailure(conn, statement, result);
    throw CRunExit(1);
  }
  return result;
}

std::string escapeLiteral(PGconn* conn, const std::string& value) {
  std::vector<char> escaped(2 * value.size() + 1);
  int error = 0;
  std::size_t length = PQescapeStringConn(conn, escaped.data(), value.data(), value.size(), &error);
  if (error != 0) {
    std::cout << "Could not escape a value for the store: " << PQerrorMessage(conn);
    throw CRunExit(1);
  }
  return std::string(escaped.data(), length);
}

}  // namespace torvex
