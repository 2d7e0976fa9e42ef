/*
 * Builds the argument records for the database, host and user around the caller's strings; the
 * database has no flag and a null default, the other two a flag and a default text.
 */
#include "common/storeargs.h"

namespace torvex {
namespace cmdline {

CArgRecord databaseArg(std::string& target) {
  return textArg("", "<database name>", target, nullptr, "\t is the name of the database to connect to");
}

CArgRecord hostArg(std::string& target) {
  return textArg("-h", "<db host> ", target, TORVEX_DEFAULT_HOST, "\t is the name of the database host");
}

CArgRecord userArg(std::string& target) {
  return textArg("-u", "<db username> ", target, "dba", "\t is the name of the database username");
}

}  // namespace cmdline
}  // namespace torvex
