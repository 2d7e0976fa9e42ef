/*
 * Checks that the connection string, once parsed by libpq itself, gives back the host, user,
 * database and password put in, and that the password is taken from PGPASSWORD. No server is
 * needed, as parsing opens no connection.
 */
#include "common/connection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

using namespace torvex;

namespace {

// What libpq reads back from a connection string.
std::map<std::string, std::string> parsed(const std::string& conninfo) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  std::map<std::string, std::string> values;
  if (!options) {
    // Leaves the other keys unset, so a string that does not parse fails the comparisons.
    values["error"] = error ? error : "unparsable";
    PQfreemem(error);
    return values;
  }
  for (PQconninfoOption* o = options; o->keyword; ++o)
    if (o->val) values[o->keyword] = o->val;
  PQconninfoFree(options);
  return values;
}

TEST(ConnectionString, QuotesAndBackslashesSurviveLibpq) {
  struct CCase {
    std::string host, user, db, password, printed;
  };
  const CCase cases[] = {
      {"localhost", "dba", "quenlor", "", "host='localhost' user='dba' dbname='quenlor'"},
      {"/tmp/a b", "o'brien", "c:\\db", "p'w\\x", "host='/tmp/a b' user='o\\'brien' dbname='c:\\\\db'"},
      {"h", "u", "d", "' password='", "host='h' user='u' dbname='d'"},
  };
  for (const CCase& c : cases) {
    // Without the fourth argument, the text carries no password.
    EXPECT_EQ(connectionString(c.host, c.user, c.db), c.printed);
    std::string full = connectionString(c.host, c.user, c.db, c.password);
    EXPECT_EQ(full.find(c.printed), 0u);
    std::map<std::string, std::string> values = parsed(full);
    EXPECT_EQ(values["host"], c.host);
    EXPECT_EQ(values["user"], c.user);
    EXPECT_EQ(values["dbname"], c.db);
    // An absent keyword reads as empty here, so an empty password may be left out.
    EXPECT_EQ(values["password"], c.password);
  }
}

TEST(ConnectionString, PasswordComesFromTheEnvironment) {
  const char* saved = std::getenv("PGPASSWORD");
  // Copied, because setenv() may invalidate the pointer from getenv().
  std::string keep = saved ? saved : "";
  setenv("PGPASSWORD", "s'cret", 1);
  EXPECT_EQ(storePassword(), "s'cret");
  unsetenv("PGPASSWORD");
  EXPECT_EQ(storePassword(), "");
  if (saved) setenv("PGPASSWORD", keep.c_str(), 1);
}

}  // namespace
