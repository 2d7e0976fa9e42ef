/*
 * Holds the program's description and the table that ties each command-line argument to a field of
 * CDumpSettings.
 */
#include "dump/dumpsettings.h"

#include "common/storeargs.h"

namespace torvex {
namespace dump {

const char* const kDumpDescription = "Dumps information store in a Quelor database into a Torvex file\n";

cmdline::ArgTable dumpArgTable(CDumpSettings& s) {
  using cmdline::intArg;
  using cmdline::textArg;
  // The two records without a flag are positional, database before output file. The defaults of
  // -ego, -doc and -net stay empty because the run chooses its view by testing those strings for
  // emptiness.
  return {
      cmdline::databaseArg(s.db_name),
      textArg("", "<output file> ", s.output_file, nullptr, "\t is the name of a Torvex output file"),
      cmdline::hostArg(s.db_host),
      cmdline::userArg(s.db_user),
      textArg("-ego", "<egonet center> ", s.ego_center, "", "\t Generate an ego network centered around a node"),
      intArg("-distance", "<egonet distance> ", s.ego_distance, "1", "\t Radius of the ego network; requires -ego"),
      textArg("-doc", "<documentID> ", s.docID, "", "\t ID of the source document"),
      textArg("-net", "<Torvex file>", s.input_file, "",
              "\t grow a network from one specified in the file using consolidated data"),
  };
}

}  // namespace dump
}  // namespace torvex
