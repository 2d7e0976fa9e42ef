// The loading of an export against a real store: what the printed lines
// and the file show of the store's type table, of edge texts, and of other
// sessions' writes during a run.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "dumpfixture.h"

namespace {

using teststore::CScratchDb;
using teststore::CScratchDir;
using teststore::CToolRun;
using teststore::readFile;

// Tables and nodes of two node types outside the nine names; with
// `secondHasNodes` false, the second type holds no node.
std::vector<std::string> twoOtherTypes(bool secondHasNodes) {
  std::vector<std::string> setup = {
      "CREATE TABLE gadget (nodeID text PRIMARY KEY, name text)",
      "CREATE TABLE widget (nodeID text PRIMARY KEY, name text)",
      "INSERT INTO nodetype VALUES ('Gadget', 'x'), ('Widget', 'y')",
      "INSERT INTO node VALUES ('g1', 'Gadget')",
      "INSERT INTO gadget VALUES ('g1', 'Gear')",
      "INSERT INTO edgetypes VALUES ('fits', 'Gadget', 'Agent'), ('turns', 'Widget', 'Agent')",
      "INSERT INTO edge VALUES ('e1', 'g1', 'a_jon', 'fits', '1', '1'), ('e2', 'g1', 'a_mira', 'turns', '3', '1')",
  };
  if (secondHasNodes) {
    setup.push_back("INSERT INTO node VALUES ('w1', 'Widget')");
    setup.push_back("INSERT INTO widget VALUES ('w1', 'Wheel')");
  }
  return setup;
}

// A refused graph is reported on a line of its own and ends the run with
// status 1; the file is still written, without that pair.
TEST(StoreLoad, TypesSharingAClassKeepTheirCountsAndRefusals) {
  const struct {
    std::string what;
    std::vector<std::string> setup;
    bool written;
    std::vector<std::string> printed;  // each expected in the run's output
    std::vector<std::string> absent;
  } cases[] = {
      {"two other types, both with nodes, share one set of class none",
       twoOtherTypes(true),
       true,
       {"Gadget\n1\nWidget\n2\n",
        "Agent\tGadget\t4\t1\nCould not add graph agent x none because it has invalid col dimension = 1\n"
        "Agent\tWidget\t4\t1\nCould not add graph agent x none because it has invalid col dimension = 1\nSkill\t",
        "Gadget\tGadget\t1\t1\nCould not add graph none x none because it has invalid row dimension = 1\n"},
       {}},
      {"an other type without nodes finds the graph of the first",
       twoOtherTypes(false),
       false,
       {"Gadget\n1\nWidget\n1\n", "Agent\tGadget\t4\t1\nSkill\t", "Gadget\tAgent\t1\t4\nGadget\tSkill\t",
        "Writing XML...\nappend() - could not create <networks> element\n"},
       {"Agent\tWidget", "Widget\tAgent"}},
      {"a type listed twice holds its nodes twice",
       {"ALTER TABLE nodetype DROP CONSTRAINT nodetype_pkey", "INSERT INTO nodetype VALUES ('Role', 'again')"},
       true,
       {"Role\n1\nRole\n2\n",
        "Agent\tRole\t4\t1\nCould not add graph agent x role because it has invalid col dimension = 1\n"
        "Agent\tRole\t4\t1\nCould not add graph agent x role because it has invalid col dimension = 1\nSkill\t",
        "Role\tRole\t1\t1\nCould not add graph role x role because it has invalid row dimension = 1\n"
        "Role\tRole\t1\t1\nCould not add graph role x role because it has invalid row dimension = 1\n"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db;
    for (const std::string& sql : c.setup) db.query(sql);
    CScratchDir dir;
    CToolRun run = teststore::runDump(db, dir.path() + "/out.xml");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(teststore::fileExists(dir.path() + "/out.xml"), c.written);
    for (const std::string& text : c.printed) EXPECT_NE(run.out.find(text), std::string::npos) << text;
    for (const std::string& text : c.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << text;
  }
}

// The graph blocks of a Torvex file's networks element, each from its
// opening line to its end.
std::vector<std::string> graphBlocks(const std::string& file) {
  std::vector<std::string> blocks;
  for (std::size_t at = file.find("<graph "); at != std::string::npos; at = file.find("<graph ", at + 1)) {
    const std::size_t lineEnd = file.find('\n', at);
    const bool empty = file.compare(lineEnd - 2, 2, "/>") == 0;
    const std::size_t end = empty ? lineEnd : file.find("</graph>", at) + 8;
    blocks.push_back(file.substr(at, end - at));
  }
  return blocks;
}

// A class of more than 32767 nodes in the view: every pair with it is left
// out, and the file holds every other pair as an export without those nodes
// does.
TEST(StoreLoad, AClassTooLargeForAGraphEndsWithStatus1AndTheOtherPairs) {
  CScratchDb db;
  CScratchDir dir;
  const CToolRun before = teststore::runDump(db, dir.path() + "/before.xml");
  ASSERT_EQ(before.status, 0) << before.out;
  std::vector<std::string> others;
  for (const std::string& block : graphBlocks(readFile(dir.path() + "/before.xml")))
    if (block.find("\"agent\"") == std::string::npos) others.push_back(block);
  ASSERT_EQ(others.size(), 64u);
  // The sample's four agents and more, one past the bound and beyond it;
  // each refusal names the class's own size.
  int added = 0;
  for (const int agents : {32768, 33000}) {
    SCOPED_TRACE(agents);
    const std::string first = std::to_string(added + 1);
    added = agents - 4;
    const std::string last = std::to_string(added);
    db.query("INSERT INTO node SELECT 'big' || i, 'Agent' FROM generate_series(" + first + ", " + last + ") i");
    db.query("INSERT INTO agent (nodeID, name) SELECT 'big' || i, 'Big' FROM generate_series(" + first + ", " + last +
             ") i");
    const std::string output = dir.path() + "/out.xml";
    const CToolRun run = teststore::runDump(db, output);

    EXPECT_EQ(run.status, 1);
    const std::string n = std::to_string(agents);
    for (const std::string& text :
         {"Agent\n" + n + "\n",
          "\nAgent\tAgent\t" + n + "\t" + n +
              "\nCould not add graph agent x agent because it has invalid row dimension = " + n + "\nAgent\tSkill\t" +
              n + "\t2\n",
          "\nSkill\tAgent\t2\t" + n +
              "\nCould not add graph knowledge x agent because it has invalid col dimension = " + n +
              "\nSkill\tSkill\t",
          "\nRole\tAgent\t1\t" + n + "\nCould not add graph role x agent because it has invalid col dimension = " + n +
              "\nRole\tSkill\t",
          std::string("\nDone\nWriting XML...\nDone\n")})
      EXPECT_NE(run.out.find(text), std::string::npos) << text;
    const std::string file = readFile(output);
    EXPECT_NE(file.find("<node id=\"big" + last + "\">"), std::string::npos);
    EXPECT_EQ(graphBlocks(file), others);
    EXPECT_EQ(teststore::xmlProblems(output), "");
  }
}

TEST(StoreLoad, EdgeTextsTravelByteForByte) {
  CScratchDb db;
  db.query(
      "INSERT INTO edge VALUES ('odd', 'a_jon', 'k_weaving', 'hasSkill', E'2\\\\5', "
      "E'line\\nbreak\\ttab \\xe9 \\\\N'), ('nullish', 'a_blank', 'k_weaving', 'hasSkill', '\\N', NULL)");
  CScratchDir dir;
  CToolRun run = teststore::runDump(db, dir.path() + "/out.xml");
  EXPECT_EQ(run.status, 0) << run.out;
  const std::string file = readFile(dir.path() + "/out.xml");
  for (const char* text :
       {"<edge source=\"a_jon\" target=\"k_weaving\" type=\"double\" value=\"2.0000\">",
        "<property name=\"edgeStrength\" type=\"string\" value=\"2\\5\" />",
        "<property name=\"edgeConfidence\" type=\"string\" value=\"line&#x0A;break&#x09;tab &#xE9; \\N\" />",
        "<edge source=\"a_blank\" target=\"k_weaving\" type=\"double\" value=\"0.0000\">",
        "<property name=\"edgeStrength\" type=\"string\" value=\"\\N\" />\n"
        "                        <property name=\"edgeConfidence\" type=\"string\" value=\"\" />"})
    EXPECT_NE(file.find(text), std::string::npos) << text;
}

// Other sessions' writes during a run do not show: the file and the lines
// are those of the store as it stood when the run began. The run is held
// inside its first node query by an advisory lock that the test holds while
// it writes.
TEST(StoreLoad, WritesDuringARunDoNotShow) {
  CScratchDb db;
  db.query(
      "CREATE FUNCTION export_gate() RETURNS boolean LANGUAGE plpgsql VOLATILE AS "
      "$$ BEGIN PERFORM pg_advisory_xact_lock_shared(4242); RETURN true; END $$");
  db.query("ALTER TABLE agent RENAME TO agent_data");
  db.query("CREATE VIEW agent AS SELECT * FROM agent_data WHERE (SELECT export_gate())");
  CScratchDir dir;
  const std::string before = dir.path() + "/before.xml", during = dir.path() + "/during.xml";
  const CToolRun quiet = teststore::runDump(db, before);
  ASSERT_EQ(quiet.status, 0) << quiet.out;

  db.query("SELECT pg_advisory_lock(4242)");
  std::future<CToolRun> busy = std::async(std::launch::async, [&] { return teststore::runDump(db, during); });
  {
    // Released however this block ends, so that waiting for the run cannot
    // hang.
    struct CRelease {
      PGconn* conn;
      ~CRelease() { PQclear(PQexec(conn, "SELECT pg_advisory_unlock_all()")); }
    } release{db.conn()};
    const auto runWaits = [&] {
      return db.query("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND objid = 4242 AND NOT granted")
                 .at(0)
                 .at(0) == "1";
    };
    bool held = false;
    for (int i = 0; i < 600 && !(held = runWaits()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(held) << "the run never reached its first node query";
    // A node of a type read before the gate and one read after it, with
    // edges among them and to a node of the file.
    db.query("INSERT INTO node VALUES ('a_new', 'Agent'), ('k_new', 'Skill')");
    db.query("INSERT INTO agent_data (nodeID, name) VALUES ('a_new', 'New')");
    db.query("INSERT INTO skill (nodeID, name) VALUES ('k_new', 'Newer')");
    db.query(
        "INSERT INTO edge VALUES ('n1', 'a_new', 'k_new', 'hasSkill', '1', '1'), "
        "('n2', 'a_mira', 'k_new', 'hasSkill', '1', '1'), ('n3', 'a_new', 'a_mira', 'knows', '1', '1')");
  }
  const CToolRun run = busy.get();

  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, quiet.out);
  EXPECT_EQ(readFile(during), readFile(before));
  // The writes were real: a run after them shows them.
  const CToolRun after = teststore::runDump(db, dir.path() + "/after.xml");
  EXPECT_NE(readFile(dir.path() + "/after.xml").find("k_new"), std::string::npos) << after.out;
}

}  // namespace
