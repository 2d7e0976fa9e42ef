// The store connection: its connection string, the password setting and the
// libpq handle.
#ifndef TORVEX_CONNECTION_H
#define TORVEX_CONNECTION_H

#include <libpq-fe.h>

#include <string>

namespace torvex {

// The password comes from PGPASSWORD; unset, it is empty, and libpq then
// looks in its password file.
std::string storePassword();

// libpq's keyword form with every value quoted. Without a password, this is
// the form that is printed.
std::string connectionString(const std::string& host, const std::string& user, const std::string& dbname);
std::string connectionString(const std::string& host, const std::string& user, const std::string& dbname,
                             const std::string& password);

// Owns the libpq handle; its status is not tested on opening, a failed
// connection shows at the first statement.
class CConnection {
 public:
  explicit CConnection(const std::string& conninfo);
  ~CConnection();
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  PGconn* get() const { return _pConn; }

 private:
  PGconn* _pConn;
};

// libpq's account of why a connection of CConnection could not be made
// (libpq forgets it at the next statement); empty when it was made.
std::string connectionFailure(const PGconn* conn);

}  // namespace torvex

#endif
