/*
 * Runs torvexdump as a whole program and checks its exit status, what it prints and which views
 * stay in the store. Cases that need a store make their own, so none depends on another. Output is
 * compared exactly where it is fixed and in pieces around the view name, which is built from the
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dump/dumpsettings.h"
#include "dumpfixture.h"
#include "importfixture.h"
#include "storefixture.h"

using namespace torvex;
using namespace torvex::dump;

namespace {

using teststore::CScratchDb;
using teststore::CToolRun;
using teststore::host;
using teststore::leftViews;
using teststore::runTool;

TEST(DumpRun, HelpWithoutArguments) {
  CDumpSettings settings;
  CToolRun run = runTool("torvexdump", {});
  EXPECT_EQ(run.status, 0);
  // Built from the program's own table, so a changed option or default needs no edit here.
  EXPECT_EQ(run.out, torvex::cmdline::helpOutput(kDumpDescription, "torvexdump", dumpArgTable(settings)));
}

TEST(DumpRun, RejectedCommandLineEndsWithStatus1) {
  CToolRun run = runTool("torvexdump", {"db", "out.xml", "-u", "a", "-u", "b"});
  EXPECT_EQ(run.status, 1);
  // The carets stand under the second -u, after 34 columns: 7 for "ERROR: " and 27 for the echo
  // before it.
  EXPECT_EQ(run.out,
            "ERROR: torvexdump db out.xml -u a -u b \n"
            "                                  ^^ repeat tag\n");
}

TEST(DumpRun, ViewsOfTheSampleStore) {
  struct CCase {
    std::vector<std::string> options;
    std::string printed;  // between the connection line and "Done"
  };
  // The printed number shows which option won: -doc 2 alone gives 5, with -ego added 1. -distance
  // alone changes nothing, and an unknown ego gives 0 without failing the run.
  const std::vector<CCase> cases = {
      {{}, ""},
      {{"-distance", "2"}, ""},
      {{"-ego", "ab'c", "-distance", "2"}, "8************* \n\n\n"},
      {{"-doc", "2"}, "5************* \n\n\n"},
      {{"-doc", "2", "-ego", "a_mira", "-distance", "0"}, "1************* \n\n\n"},
      {{"-ego", "nobody"}, "0************* \n\n\n"},
  };
  for (const CCase& c : cases) {
    CScratchDb db;
    teststore::CScratchDir dir;
    CToolRun run = teststore::runDump(db, dir.path() + "/out.xml", c.options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The loading's lines follow the view's, starting with the first type.
    const std::string head =
        teststore::connectionLine(db) + "Importing Data from Database...\n" + c.printed + "Agent\n";
    const std::string tail = "Done\nWriting XML...\nDone\n";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_GE(run.out.size(), tail.size());
    // EXPECT_GE does not stop the test, so min guards short output: with 10 characters, 10 - 25
    // would wrap round and substr would throw.
    EXPECT_EQ(run.out.substr(run.out.size() - std::min(run.out.size(), tail.size())), tail);
    EXPECT_TRUE(leftViews(db).empty());
  }
}

TEST(DumpRun, FailedViewEndsWithStatus1) {
  CScratchDb db;
  CToolRun run = runTool("torvexdump", {"-h", host(), "-doc", "x'y", db.name(), "out.xml"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nError executing query create temporary view torvex_export_"), std::string::npos);
  // The quote in x'y arrives doubled, so it stays inside the literal.
  EXPECT_NE(run.out.find(" as SELECT nodeid FROM node2document where documentid='x''y'\nERROR:  "), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("Done"), std::string::npos);
  EXPECT_TRUE(leftViews(db).empty());
}

TEST(DumpRun, UnreachableStoreShowsTheConnectionError) {
  const std::string secret = "pw-s3cr'et";
  CToolRun run =
      runTool("torvexdump", {"-h", "/nonexistent/it's\\here", "-u", "o'b", "d'b", "out.xml"}, {{"PGPASSWORD", secret}});
  EXPECT_EQ(run.status, 1);
  const std::string head =
      "host='/nonexistent/it\\'s\\\\here' user='o\\'b' dbname='d\\'b'\n"
      "Importing Data from Database...\n"
      "Error executing query create temporary view torvex_export_";
  EXPECT_EQ(run.out.substr(0, head.size()), head) << run.out;
  // libpq's own account of the failed connection, naming the socket.
  EXPECT_NE(run.out.find("/nonexistent/it's\\here/.s.PGSQL."), std::string::npos) << run.out;
  // Only a piece without the quote is sought, since escaping could alter the whole password and
  // hide a match.
  EXPECT_EQ(run.out.find("s3cr"), std::string::npos);
  EXPECT_EQ(run.err.find("s3cr"), std::string::npos);
}

// A path with a quote and a blank, some thousands of characters long, and a
// message with a quote and a blank reach the programs whole.
TEST(DumpRun, ValuesTravelWholeFromTheCommandLine) {
  CScratchDb db;
  CScratchDb empty(CScratchDb::TPL_EMPTY);
  teststore::CScratchDir dir;
  std::string folder = dir.path() + "/the team's networks";
  // Each name stays below the usual 255-byte limit, while 15 times 201 characters make the path
  // longer than 3000.
  for (int i = 0; i < 15; ++i) folder += "/" + std::string(200, 'a' + i);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/net.xml";
  ASSERT_GT(path.size(), 3000u);

  CToolRun dump = teststore::runDump(db, path);
  EXPECT_EQ(dump.status, 0) << dump.out;
  EXPECT_TRUE(teststore::fileExists(path));
  testimport::CImportRun load = testimport::importFile(empty.name(), path, {"-h", host(), "-m", "it's done"});
  EXPECT_EQ(load.status, 0) << load.out;
  // The import stores the path as the document's name, so equality shows that neither program cut
  // it.
  EXPECT_EQ(empty.query("select name from document"), (teststore::Rows{{path}}));
}

}  // namespace
