#include "dump/dumpsettings.h"

namespace torvex {
namespace dump {

// TORVEX_DEFAULT_HOST, the site's store server, is a build setting.
const char* const DUMP_DESCRIPTION = "Dumps information store in a Quelor database into a Torvex file\n";

namespace {
// Longest values the targets take: 99 characters, 15 for a document id.
const std::size_t TEXT_MAX = 99;
const std::size_t DOC_MAX = 15;
}  // namespace

cmdline::ArgTable dumpArgTable(CDumpSettings& s) {
  using cmdline::intArg;
  using cmdline::textArg;
  return {
      textArg("", "<database name>", s.db_name, nullptr, "\t is the name of the database to connect to", TEXT_MAX),
      textArg("", "<output file> ", s.output_file, nullptr, "\t is the name of a Torvex output file", TEXT_MAX),
      textArg("-h", "<db host> ", s.db_host, TORVEX_DEFAULT_HOST, "\t is the name of the database host", TEXT_MAX),
      textArg("-u", "<db username> ", s.db_user, "dba", "\t is the name of the database username", TEXT_MAX),
      textArg("-ego", "<egonet center> ", s.ego_center, "", "\t Generate an ego network centered around a node",
              TEXT_MAX),
      intArg("-distance", "<egonet distance> ", s.ego_distance, "1", "\t Radius of the ego network; requires -ego"),
      textArg("-doc", "<documentID> ", s.docID, "", "\t ID of the source document", DOC_MAX),
      textArg("-net", "<Torvex file>", s.input_file, "",
              "\t grow a network from one specified in the file using consolidated data", TEXT_MAX),
  };
}

}  // namespace dump
}  // namespace torvex
