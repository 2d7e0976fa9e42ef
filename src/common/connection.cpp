/*
 * Builds quoted libpq connection strings and opens the handle, keeping the error text of a failed
 * opening in a table keyed by the handle. The constructor fills that table, connectionFailure
 * reads it and the destructor removes the entry.
 */
#include "common/connection.h"

#include <cstdlib>
#include <map>

namespace torvex {

namespace {

std::map<const PGconn*, std::string>& failures() {
  static std::map<const PGconn*, std::string> byConnection;
  return byConnection;
}

std::string setting(const char* keyword, const std::string& value) {
  std::string text = keyword;
  text += "='";
  for (char ch : value) {
    // The value a'b is written as 'a\'b'; unescaped, its quote would end the value early and the
    // rest would be read as further settings.
    if (ch == '\'' || ch == '\\') text += '\\';
    text += ch;
  }
  text += '\'';
  return text;
}

}  // namespace

std::string storePassword() {
  const char* password = std::getenv("PGPASSWORD");
  return password ? password : "";
}

std::string connectionString(const std::string& host, const std::string& user, const std::string& dbname) {
  return setting("host", host) + " " + setting("user", user) + " " + setting("dbname", dbname);
}

std::string connectionString(const std::string& host, const std::string& user, const std::string& dbname,
                             const std::string& password) {
  return connectionString(host, user, dbname) + " " + setting("password", password);
}

CConnection::CConnection(const std::string& conninfo) : _pConn(PQconnectdb(conninfo.c_str())) {
  if (PQstatus(_pConn) != CONNECTION_OK) failures()[_pConn] = PQerrorMessage(_pConn);
}

CConnection::~CConnection() {
  // Erased while the handle still exists: a later connection may get the same address and would
  // inherit this message.
  failures().erase(_pConn);
  PQfinish(_pConn);
}

std::string connectionFailure(const PGconn* conn) {
  auto found = failures().find(conn);
  return found == failures().end() ? "" : found->second;
}

}  // namespace torvex
