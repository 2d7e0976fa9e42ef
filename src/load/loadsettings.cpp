#include "load/loadsettings.h"

namespace torvex {
namespace load {

// TORVEX_DEFAULT_HOST, the site's store server, is a build setting.
const char* const LOAD_DESCRIPTION = "Merge information contained in a Torvex file into the Quenlor database\n";

namespace {
// Longest value a target takes.
const std::size_t TEXT_MAX = 99;
}  // namespace

cmdline::ArgTable loadArgTable(CLoadSettings& s) {
  using cmdline::textArg;
  return {
      textArg("", "<database name>", s.db_name, nullptr, "\t is the name of the database to connect to", TEXT_MAX),
      textArg("", "<input file> ", s.input_file, nullptr, "\t is the name of a Torvex input file", TEXT_MAX),
      textArg("-h", "<db host> ", s.db_host, TORVEX_DEFAULT_HOST, "\t is the name of the database host", TEXT_MAX),
      textArg("-u", "<db username> ", s.db_user, "dba", "\t is the name of the database username", TEXT_MAX),
      textArg("-m", "<message> ", s.message, "", "\t is an optional message to tag imported data", TEXT_MAX),
  };
}

}  // namespace load
}  // namespace torvex
