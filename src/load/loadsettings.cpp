/*
 * Ties the command-line arguments to fields of the caller's settings. Nothing is filled here:
 * readCommandLine writes the values later through the table, so the settings must outlive that
 * call.
 */
#include "load/loadsettings.h"

#include "common/storeargs.h"

namespace torvex {
namespace load {

const char* const kLoadDescription = "Merge information contained in a Torvex file into the Quenlor database\n";

cmdline::ArgTable loadArgTable(CLoadSettings& s) {
  using cmdline::textArg;
  return {
      cmdline::databaseArg(s.db_name),
      textArg("", "<input file> ", s.input_file, nullptr, "\t is the name of a Torvex input file"),
      cmdline::hostArg(s.db_host),
      cmdline::userArg(s.db_user),
      textArg("-m", "<message> ", s.message, "", "\t is an optional message to tag imported data"),
  };
}

}  // namespace load
}  // namespace torvex
