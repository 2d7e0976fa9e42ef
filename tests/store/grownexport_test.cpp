#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dumpfixture.h"

namespace {

using teststore::CScratchDb;
using teststore::CScratchDir;
using teststore::CToolRun;
using teststore::fileExists;
using teststore::readFile;

// A Torvex file whose node sets hold the given ids; "" stands for an empty
// node set.
std::string seedFile(const std::vector<std::pair<std::string, std::string>>& sets) {
  std::string nodes;
  for (const auto& set : sets) {
    nodes += "<nodeset type=\"" + set.first + "\" id=\"" + set.first + "\">";
    if (!set.second.empty()) nodes += "<node id=\"" + set.second + "\" />";
    nodes += "</nodeset>";
  }
  return testimport::torvexDocument(nodes, "");
}

const char* const kSeedRead = "Reading XML...\nDone \nCreating Network...\nDone \n";

// The grown network and an ego network of the same nodes give the same file.
TEST(GrownExport, ExportsWhatTheStoreGrowsFromTheSeed) {
  struct CCase {
    std::string what;
    std::vector<std::pair<std::string, std::string>> seed;
    std::vector<std::string> options;  // besides -net
    std::vector<std::string> sameAs;   // the equivalent export without -net
    std::string printed;               // after reading the seed
  };
  const std::vector<CCase> cases = {
      {"ids with quotes, an empty set between",
       // The second id would select every node if its quotes were not escaped.
       {{"agent", "ab'c"}, {"knowledge", ""}, {"task", "x' OR 'a'='a"}},
       {},
       {"-ego", "ab'c", "-distance", "1"},
       "Importing Data from Database...\n\nWriting Network Query....\nDone\n"
       "\nCreating Export View....\nDone\nAgent\n"},
      {"-ego wins over -net",
       {{"agent", "ab'c"}},
       {"-ego", "a_mira", "-distance", "0"},
       {"-ego", "a_mira", "-distance", "0"},
       "Importing Data from Database...\n1************* \n\n\nAgent\n"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db;
    CScratchDir dir;
    std::vector<std::string> options{"-net", dir.write("seed.xml", seedFile(c.seed))};
    options.insert(options.end(), c.options.begin(), c.options.end());
    CToolRun grown = teststore::runDump(db, dir.path() + "/grown.xml", options);
    CToolRun same = teststore::runDump(db, dir.path() + "/same.xml", c.sameAs);
    EXPECT_EQ(grown.status, 0) << grown.out;
    EXPECT_EQ(same.status, 0) << same.out;
    const std::string head = teststore::connectionLine(db) + kSeedRead + c.printed;
    EXPECT_EQ(grown.out.substr(0, head.size()), head);
    EXPECT_EQ(readFile(dir.path("grown.xml")), readFile(dir.path("same.xml")));
  }
}

// The store grows the network each time its function is read: once is
// enough for every node type and the edges.
TEST(GrownExport, TheStoreGrowsTheNetworkOnce) {
  CScratchDb db;
  db.query(
      "create sequence grown;"
      "create or replace function fullnetwork(steps integer) returns table (nodeid text) language plpgsql as $$ "
      "begin perform nextval('grown'); return query select g.nodeid from "
      "neighbourhood(array(select f.nodeid from fullnetwork_internal f), steps) g; end $$");
  CScratchDir dir;
  const std::string seed = dir.write("seed.xml", seedFile({{"agent", "a_mira"}}));
  CToolRun grown = teststore::runDump(db, dir.path() + "/grown.xml", {"-net", seed});
  CToolRun same = teststore::runDump(db, dir.path() + "/same.xml", {"-ego", "a_mira", "-distance", "1"});
  EXPECT_EQ(grown.status, 0) << grown.out;
  EXPECT_EQ(readFile(dir.path("grown.xml")), readFile(dir.path("same.xml")));
  EXPECT_EQ(db.query("select last_value from grown"), (teststore::Rows{{"1"}}));
}

// A role that may not make temporary views has its seed view refused, whose
// report shows the whole list: every id in the file's order, each escaped
// once, repeats kept.
TEST(GrownExport, TheSeedIsOneListOfItsIds) {
  CScratchDb db;
  teststore::CScratchRole reader(db);
  db.query("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader.name());
  db.query("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO " + reader.name());
  db.query("REVOKE TEMPORARY ON DATABASE " + db.name() + " FROM PUBLIC");
  CScratchDir dir;
  const std::string seed =
      dir.write("seed.xml", seedFile({{"agent", "ab'c"}, {"knowledge", ""}, {"task", "t_dye"}, {"resource", "ab'c"}}));
  CToolRun run = teststore::runDump(db, dir.path() + "/out.xml", {"-net", seed, "-u", reader.name()});
  EXPECT_EQ(run.status, 1);
  const std::string head =
      std::string(kSeedRead) +
      "Importing Data from Database...\n\nWriting Network Query....\n"
      "Error executing query create temporary view fullnetwork_internal as select * from node where nodeid IN "
      "('ab''c','t_dye','ab''c')\nERROR:  permission denied to create temporary tables in database";
  EXPECT_NE(run.out.find(head), std::string::npos) << run.out;
  EXPECT_FALSE(fileExists(dir.path("out.xml")));
}

TEST(GrownExport, RefusedSeedsEndWithStatus1AndNoFile) {
  struct CCase {
    std::string what;
    std::string seed;     // the seed file's content; none is written when empty
    std::string printed;  // how the output goes on after the connection line
    bool touchesStore;    // whether the run got as far as the store
  };
  const std::vector<CCase> cases = {
      {"empty seed", seedFile({{"agent", ""}}),
       std::string(kSeedRead) + "Importing Data from Database...\n\nWriting Network Query....\n"
                                "Error executing query create temporary view fullnetwork_internal as select * from "
                                "node where nodeid IN ()\n",
       true},
      {"seed file that does not exist", "", "Reading XML...\nCould not load file SEED. Error='", false},
      // Cut at the zero byte, the id would grow the network of a_mira.
      {"seed id with a zero byte", seedFile({{"knowledge", "k_latin"}, {"agent", "a_mira&#x00;zzz"}}),
       std::string(kSeedRead) +
           "Node Agent a_mira&#x00;zzz holds a zero byte in its identifier, which the store cannot keep; "
           "nothing was exported\n",
       false},
      {"seed the reader refuses", seedFile({{"bogus", "n1"}}),
       "Reading XML...\nDone \nCreating Network...\n"
       "get(NetType) - could not parse internal document's nodeset\n",
       false},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db;
    CScratchDir dir;
    const std::string seed = dir.path() + "/seed.xml";
    if (!c.seed.empty()) dir.write("seed.xml", c.seed);
    CToolRun run = teststore::runDump(db, dir.path() + "/out.xml", {"-net", seed});
    EXPECT_EQ(run.status, 1);
    std::string printed = c.printed;
    const std::size_t at = printed.find("SEED");
    if (at != std::string::npos) printed.replace(at, 4, seed);
    const std::string head = teststore::connectionLine(db) + printed;
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_EQ(run.out.find("Importing Data") != std::string::npos, c.touchesStore) << run.out;
    EXPECT_FALSE(fileExists(dir.path("out.xml")));
  }
}

}  // namespace
