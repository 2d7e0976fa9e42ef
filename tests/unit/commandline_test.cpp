/*
 * Runs the command line scanner with the exporter's argument table and checks the help text, the
 * values it stores and the error lines it produces. The table is built around a CDumpSettings
 * object, and a successful scan leaves its values there for the test to read. Rejected lines are
 * compared with an echo of the command line that the test rebuilds itself, down to the column of
 * the carets.
 */
#include "common/commandline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dump/dumpsettings.h"

using namespace torvex;
using namespace torvex::dump;

namespace {

using torvex::cmdline::errorOutput;
using torvex::cmdline::scanArgs;

struct CScan {
  bool ok;
  std::string output;  // the error lines on rejection
};

// Puts the program name in front, as main() would receive it. The argv pointers lead into `args`,
// which outlives the scan; the results land in `settings`.
CScan scanDump(const std::vector<std::string>& args, CDumpSettings& settings) {
  std::vector<const char*> argv{"torvexdump"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::string cmdline, errmsg, errmark;
  bool ok = scanArgs(static_cast<int>(argv.size()), argv.data(), dumpArgTable(settings), cmdline, errmsg, errmark);
  return {ok, ok ? "" : errorOutput(cmdline, errmsg, errmark)};
}

TEST(CommandLine, HelpOutputOfTheExporter) {
  CDumpSettings settings;
  // The program name appears in the usage line just as passed, "./" included.
  EXPECT_EQ(torvex::cmdline::helpOutput(kDumpDescription, "./torvexdump", dumpArgTable(settings)),
            "Dumps information store in a Quelor database into a Torvex file\n"
            "Usage: ./torvexdump <database name> <output file>  [-h<db host> ] [-u<db username> ] "
            "[-ego<egonet center> ] [-distance<egonet distance> ] [-doc<documentID> ] "
            "[-net<Torvex file>]\n"
            "   <database name>\t is the name of the database to connect to\n"
            "   <output file> \t is the name of a Torvex output file\n"
            "   -h<db host> \t is the name of the database host\n"
            "   -u<db username> \t is the name of the database username\n"
            "   -ego<egonet center> \t Generate an ego network centered around a node\n"
            "   -distance<egonet distance> \t Radius of the ego network; requires -ego\n"
            "   -doc<documentID> \t ID of the source document\n"
            "   -net<Torvex file>\t grow a network from one specified in the file using "
            "consolidated data\n"
            "\n");
}

struct CAccepted {
  std::vector<std::string> args;
  // Filled in the order database, output file, host, user, ego center, ego distance, document ID,
  // input file.
  CDumpSettings expected;
};

TEST(CommandLine, AcceptedCommandLines) {
  const std::string sixteen = "0123456789abcdef";
  const std::string longPath = "/tmp/" + std::string(3000, 'p') + ".xml";
  const std::string host = TORVEX_DEFAULT_HOST;
  // Where a tag is not given, the expected values show its default: the built-in host, user "dba"
  // and distance 1. Distances follow C notation: 0x1A is 26 and -010 is -8.
  const std::vector<CAccepted> cases = {
      {{"db", "out.xml"}, {"db", "out.xml", host, "dba", "", 1, "", ""}},
      // Tags anywhere, values attached or apart; hexadecimal and signed octal.
      {{"-distance", "0x1A", "-ubob", "db", "out.xml"}, {"db", "out.xml", host, "bob", "", 26, "", ""}},
      {{"db", "out.xml", "-distance", "-010", "-ego", "ab'c"}, {"db", "out.xml", host, "dba", "ab'c", -8, "", ""}},
      // A value with white space travels in quotes through the echo.
      {{"db", "out.xml", "-ego", "a b", "-h", "/tmp/x"}, {"db", "out.xml", "/tmp/x", "dba", "a b", 1, "", ""}},
      // A tag inside an argument is no tag.
      {{"db", "out-house.xml", "-net", "seed-u.xml"}, {"db", "out-house.xml", host, "dba", "", 1, "", "seed-u.xml"}},
      // Each value is taken whole as it was passed: quotes, blanks, any length.
      {{"db", "/data/the team's networks/net.xml", "-ego", "it's done"},
       {"db", "/data/the team's networks/net.xml", host, "dba", "it's done", 1, "", ""}},
      {{"'db", "'out'", "-u", ""}, {"'db", "'out'", host, "", "", 1, "", ""}},
      {{"db", longPath, "-doc", sixteen}, {"db", longPath, host, "dba", "", 1, sixteen, ""}},
  };
  for (const CAccepted& c : cases) {
    CDumpSettings s;
    CScan scan = scanDump(c.args, s);
    // Stops at the first refusal, since comparing the settings of a failed scan would only add
    // noise.
    ASSERT_TRUE(scan.ok) << scan.output;
    const CDumpSettings& e = c.expected;
    EXPECT_EQ(s.db_name, e.db_name);
    EXPECT_EQ(s.output_file, e.output_file);
    EXPECT_EQ(s.db_host, e.db_host);
    EXPECT_EQ(s.db_user, e.db_user);
    EXPECT_EQ(s.ego_center, e.ego_center);
    EXPECT_EQ(s.ego_distance, e.ego_distance);
    EXPECT_EQ(s.docID, e.docID);
    EXPECT_EQ(s.input_file, e.input_file);
  }
}

struct CRejected {
  std::vector<std::string> args;
  std::size_t at;  // where the marker starts in the echo
  std::string carets;
  std::string message;
};

TEST(CommandLine, RejectedCommandLinesAreMarked) {
  // Columns count from the start of the echo, with "ERROR: " left out. For a bad value the single
  // caret stands just past its tag: "torvexdump db out.xml " is 22 characters and "-distance" 9
  // more, giving 31. For a repeated tag the carets cover the tag alone, so "-ua" gets two.
  const std::vector<CRejected> cases = {
      // "torvexdump db " is 14 characters: the caret stands just past it.
      {{"db"}, 14, "^", "<output file>  argument expected"},
      {{"db", "out.xml", "-distance", "abc"}, 31, "^", "invalid -distance<egonet distance>  argument"},
      {{"db", "out.xml", "-distance", "3x"}, 31, "^", "invalid -distance<egonet distance>  argument"},
      {{"db", "out.xml", "-ego"}, 26, "^", "invalid -ego<egonet center>  argument"},
      {{"db", "out", "-u", "a", "-ua"}, 23, "^^", "repeat tag"},
      {{"db", "out", "extra"}, 18, "^^^^^", "unexpected argument"},
      // An argument with a blank is marked whole, quotes included.
      {{"db", "out", "a b"}, 18, "^^^^^", "unexpected argument"},
      // ... and is no tag: it takes the first positional place.
      {{"-ua b", "db", "out"}, 22, "^^^", "unexpected argument"},
  };
  for (const CRejected& c : cases) {
    std::string echo = "torvexdump ";
    // An argument with a blank is echoed in single quotes, and each is followed by one blank. "-ua
    // b" thus takes 8 columns, which puts "out" at 11 + 8 + 3 = 22.
    for (const std::string& arg : c.args) echo += (arg.find(' ') == std::string::npos ? arg : "'" + arg + "'") + " ";
    CDumpSettings s;
    CScan scan = scanDump(c.args, s);
    EXPECT_FALSE(scan.ok) << echo;
    // The seven blanks match the width of "ERROR: ", so the carets line up under the echo.
    EXPECT_EQ(scan.output, "ERROR: " + echo + "\n       " + std::string(c.at, ' ') + c.carets + " " + c.message + "\n");
  }
}

}  // namespace
