/*
 * Runs the import tool against scratch stores and checks its exit status, its printed output and
 * what the store holds afterwards. Most tests write a small document into a scratch directory,
 * import it and compare the output with the expected text. Those that expect a refusal before
 * anything is stored also compare row counts taken before and after the run. Two tests skip the
 * tool and drive CImportTransaction directly on the store's connection, to check how a transaction
 * ends.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "common/runexit.h"
#include "importfixture.h"
#include "load/importquery.h"
#include "load/importtransaction.h"
#include "load/loadsettings.h"
#include "storefixture.h"

using namespace torvex;
using namespace torvex::load;

namespace {

using testimport::CImportRun;
using testimport::connectionLine;
using testimport::CScratchDir;
using testimport::importFile;
using testimport::kReadLines;
using testimport::torvexDocument;
using teststore::CScratchDb;
using teststore::host;

// What the store holds that an import would change.
std::vector<std::string> storeCounts(CScratchDb& db) {
  // Only row counts, kept as text, are compared: an added or removed row shows, but a changed
  // value in an existing row does not.
  std::vector<std::string> counts;
  for (const char* table : {"document", "node", "agent", "node2document", "edge", "edgetypes"})
    counts.push_back(db.query(std::string("select count(*) from ") + table)[0][0]);
  return counts;
}

TEST(ImportRun, CommandLine) {
  CLoadSettings settings;
  struct CCase {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // The padding is the width of "ERROR: ", 7, plus the echo up to the argument in question.
  // "torvexload db " is 14 wide, so the caret stands where the missing file name would go; "in.xml
  // " adds 7, which gives 21 and puts five carets under "extra".
  const std::vector<CCase> cases = {
      {{}, 0, torvex::cmdline::helpOutput(kLoadDescription, "torvexload", loadArgTable(settings))},
      // The marker line stands under the echo, which starts after "ERROR: ".
      {{"db"}, 1, "ERROR: torvexload db \n" + std::string(7 + 14, ' ') + "^ <input file>  argument expected\n"},
      {{"db", "in.xml", "extra"},
       1,
       "ERROR: torvexload db in.xml extra \n" + std::string(7 + 21, ' ') + "^^^^^ unexpected argument\n"},
  };
  for (const CCase& c : cases) {
    teststore::CToolRun run = teststore::runTool("torvexload", c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
  }
  const std::string help = cases[0].out;
  EXPECT_NE(help.find("Usage: torvexload <database name> <input file>  [-h<db host> ] "
                      "[-u<db username> ] [-m<message> ]\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("\n   -m<message> \t is an optional message to tag imported data\n"), std::string::npos) << help;
}

TEST(ImportRun, UnreadableFileLeavesTheStoreUntouched) {
  CScratchDir dir;
  const std::string refused = "\nCreating Network...\n";
  struct CCase {
    std::string what;
    std::string file;   // empty: the file does not exist
    std::string after;  // printed after "Reading XML..."
  };
  // The first two files fail while the XML is read, so no "Done" is expected. The others are
  // well-formed and fail only when the network is built from them, after "Done" and "Creating
  // Network...".
  const std::vector<CCase> cases = {
      {"missing", "", "Could not load file " + dir.path() + "/in.xml. Error='Failed to open file'. Exiting.\n"},
      {"not well-formed", "<Vellomark><MetaMatrix></Vellomark>", "Could not load file "},
      {"no MetaMatrix", "<Vellomark/>",
       "Done " + refused + "get(NetType) - internal XML document does not contain <MetaMatrix>\n"},
      {"unknown class", torvexDocument("<nodeset type=\"crowd\" id=\"C\"><node id=\"c\"/></nodeset>", ""),
       "Done " + refused + "get(NetType) - could not parse internal document's nodeset\n   "},
      {"edge to an unknown node",
       torvexDocument("<nodeset type=\"agent\" id=\"Agent\"><node id=\"a\"/></nodeset>",
                      "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\">"
                      "<edge source=\"a\" target=\"b\" type=\"double\" value=\"1\"/></graph>"),
       "Done " + refused + "get(NetType) - could not parse internal document's graph\n   "},
  };
  for (const CCase& c : cases) {
    // A fresh store for each case keeps one case's outcome from affecting the counts of the next.
    CScratchDb db;
    const std::vector<std::string> before = storeCounts(db);
    // No case writes in.xml, so that path really is missing. The other files take their names from
    // the case's description.
    const std::string path = c.file.empty() ? dir.path() + "/in.xml" : dir.write(c.what + ".xml", c.file);
    CImportRun run = importFile(db.name(), path, {"-h", host()});
    EXPECT_EQ(run.status, 1) << c.what;
    // Only the start of the output is compared, because several expected texts stop where the
    // detail of the error begins.
    const std::string head = connectionLine(db.name()) + "Reading XML...\n" + c.after;
    EXPECT_EQ(run.out.substr(0, head.size()), head) << c.what;
    EXPECT_EQ(run.out.find("Database Update"), std::string::npos) << c.what;
    EXPECT_EQ(storeCounts(db), before) << c.what;
  }
}

TEST(ImportRun, ZeroByteInStoredTextLeavesTheStoreUntouched) {
  CScratchDir dir;
  // Agents, each with its properties, and a loop on the first of them with
  // its edge type.
  const auto file = [](const std::vector<std::pair<std::string, std::string>>& agents, const std::string& edgeType) {
    std::string nodes;
    for (const auto& a : agents)
      nodes += "<node id=\"" + a.first + "\"><properties>" + a.second + "</properties></node>";
    // The loop needs a first agent, so the list must not be empty.
    const std::string id = agents[0].first;
    return torvexDocument(
        "<nodeset type=\"agent\" id=\"Agent\">" + nodes + "</nodeset>",
        "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\"><edge source=\"" + id + "\" target=\"" + id +
            "\" type=\"double\" value=\"1\"><properties><property name=\"edgeType\" type=\"string\" value=\"" +
            edgeType + "\"/></properties></edge></graph>");
  };
  const auto property = [](const std::string& name, const std::string& value) {
    return "<property name=\"" + name + "\" type=\"string\" value=\"" + value + "\"/>";
  };
  struct CCase {
    std::string what;
    std::string file;
    std::string line;
  };
  // The zero byte is written as the character reference &#x00;, and the expected messages show it
  // in that same form. In the value case the first agent is acceptable and the second is not, so
  // the message must name b.
  const std::vector<CCase> cases = {
      // Cut at the zero byte, both would be the node zz.
      {"identifier", file({{"zz&#x00;one", ""}, {"zz&#x00;two", ""}}, "knows"),
       "Node Agent zz&#x00;one holds a zero byte in its identifier"},
      {"property name", file({{"a", property("ti&#x00;tle", "boss")}}, "knows"),
       "Node Agent a holds a zero byte in the name of property ti&#x00;tle"},
      {"property value", file({{"a", property("title", "boss")}, {"b", property("title", "bo&#x00;ss")}}, "knows"),
       "Node Agent b holds a zero byte in the value of property title"},
      {"edge type", file({{"a", property("title", "boss")}}, "kn&#x00;ows"),
       "Edge from Agent a to Agent a holds a zero byte in the value of property edgeType"},
  };
  for (const CCase& c : cases) {
    CScratchDb db;
    const std::vector<std::string> before = storeCounts(db);
    CImportRun run = importFile(db.name(), dir.write(c.what + ".xml", c.file), {"-h", host()});
    EXPECT_EQ(run.status, 1) << c.what;
    // The whole output is compared here. The "Done" after "Creating Network..." shows that the
    // network was built in full before the zero byte was reported.
    EXPECT_EQ(run.out, connectionLine(db.name()) + "Reading XML...\nDone \nCreating Network...\nDone \n" + c.line +
                           ", which the store cannot keep; nothing was stored\n")
        << c.what;
    EXPECT_EQ(storeCounts(db), before) << c.what;
  }
}

TEST(ImportRun, UnreachableStoreFailsAtTheFirstStatement) {
  CScratchDir dir;
  const std::string path = dir.write("in.xml", torvexDocument("", ""));
  // libpq takes a host that begins with a slash as the directory of a Unix socket, so the
  // connection fails without any network access. The password goes in through the environment, and
  // the last check makes sure that the output does not reveal it.
  CImportRun run = importFile("db", path, {"-h", "/nonexistent"}, {{"PGPASSWORD", "s3cret"}});
  EXPECT_EQ(run.status, 1);
  // The file's reading lines come before the error: a store that cannot be reached is reported
  // only at BEGIN WORK, after the input has been read.
  const std::string head =
      "host='/nonexistent' user='dba' dbname='db'\n" + std::string(kReadLines) + "Error executing query BEGIN WORK\n";
  EXPECT_EQ(run.out.substr(0, head.size()), head) << run.out;
  EXPECT_NE(run.out.find("/nonexistent/.s.PGSQL."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("s3cret"), std::string::npos);
}

TEST(ImportRun, EmptyNetworkStillRecordsTheDocument) {
  CScratchDir dir;
  CScratchDb db(CScratchDb::TPL_EMPTY);
  const std::string path = dir.write("empty.xml", torvexDocument("", ""));
  CImportRun run = importFile(db.name(), path, {"-h", host()});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, connectionLine(db.name()) + kReadLines + "Done \n");
  // The store starts empty, so the document gets id 1. Its path serves as both name and file name.
  EXPECT_EQ(db.query("select documentid, name, type, filename, date from document"),
            (teststore::Rows{{"1", path, "file", path, "1970-01-01"}}));
}

TEST(ImportRun, CommitThatRolledBackIsAFailure) {
  CScratchDb db;
  CImportTransaction transaction(db.conn());
  // The failed query has to come after the transaction has begun: PostgreSQL then marks the
  // transaction as aborted and answers a later COMMIT with ROLLBACK instead of an error. A commit
  // that looked only for an error would take this for success.
  EXPECT_THROW(db.query("select no_such_column from node"), std::runtime_error);
  testing::internal::CaptureStdout();
  // Stays 0 if commit returns normally, so the final check also fails when no CRunExit is thrown.
  int status = 0;
  try {
    transaction.commit();
  } catch (const CRunExit& end) {
    status = end.status();
  }
  // The capture reads what reached the file descriptor, so text still buffered in std::cout must
  // be flushed first.
  std::cout.flush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The store did not commit the import: COMMIT WORK ended in ROLLBACK\n");
  EXPECT_EQ(status, 1);
}

TEST(ImportRun, TransactionNotCommittedRollsBack) {
  CScratchDb db;
  const teststore::Rows before = db.query("select count(*) from document");
  {
    // The inner block ends the transaction's lifetime without a commit, so its destructor has to
    // roll back the insert.
    CImportTransaction transaction(db.conn());
    db.query("insert into document (name, type, filename, date) values ('d', 'file', 'd', '1970-01-01')");
  }
  // An idle status shows that the connection has no transaction left open, neither active nor
  // failed. The row count alone could not show that.
  EXPECT_EQ(PQtransactionStatus(db.conn()), PQTRANS_IDLE);
  EXPECT_EQ(db.query("select count(*) from document"), before);
}

// A refused statement that carries a large value is echoed cut, with the
// number of bytes left out, and still ends the run with status 1.
TEST(ImportRun, RefusedLargeStatementIsEchoedCut) {
  CScratchDir dir;
  CScratchDb db;
  // The limit lets short descriptions through but refuses the 200000-character remark below, which
  // the import puts into the description column.
  db.query("ALTER TABLE agent ADD CONSTRAINT short_description CHECK (length(description) < 1000)");
  const std::string large(200000, 'x');
  const std::string path =
      dir.write("large.xml", torvexDocument("<nodeset type=\"agent\" id=\"Agent\"><node id=\"a_new\"><properties>"
                                            "<property name=\"remark\" type=\"string\" value=\"" +
                                                large + "\"/></properties></node></nodeset>",
                                            ""));
  CImportRun run = importFile(db.name(), path, {"-h", host()});
  EXPECT_EQ(run.status, 1);
  const std::size_t echo = run.out.find("Error executing query update Agent set ");
  // Must stop the test when nothing is found: npos would make the size computed next meaningless.
  ASSERT_NE(echo, std::string::npos) << run.out.substr(0, 2000);
  // Counts everything from the echo to the end of the output, the store's own error text included.
  // Under 6000 bytes is possible only if most of the 200000-byte value was left out.
  EXPECT_LT(run.out.size() - echo, 6000u);
  EXPECT_NE(run.out.find(" more bytes left out)\nERROR:  new row for relation \"agent\" violates check constraint"),
            std::string::npos)
      << run.out.substr(echo, 200) << "..." << run.out.substr(run.out.size() - 300);
}

}  // namespace
