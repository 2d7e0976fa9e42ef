// The import of the cases under tests/data/import, each a store set-up
// (NAME.sql, run on an empty store) and a Torvex file (NAME.xml): what the
// run prints and what the store holds after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "importfixture.h"
#include "storefixture.h"

namespace {

using testimport::CImportRun;
using testimport::connectionLine;
using testimport::importFile;
using testimport::kReadLines;
using testimport::untrustedEdgeReport;
using teststore::CScratchDb;
using teststore::host;
using teststore::Rows;

std::string caseFile(const std::string& name) {
  return testsupport::readFile(std::string(TORVEX_TEST_DATA) + "/import/" + name);
}

struct CCase {
  std::string name;
  int status;
  std::string lines;  // after the lines that read the file
  // Statements on the store after the run, each with the rows it must give.
  std::vector<std::pair<std::string, Rows>> after;
};

const char* const kNodes = "select nodeid, nodetype from node order by nodeid";
const char* const kLinks = "select nodeid, documentid from node2document order by nodeid";
const char* const kEdges =
    "select edgeid, sourceid, targetid, edgetype, edgestrength, edgeconfidence from edge order by edgeid";
const char* const kEdgeTypes = "select * from edgetypes order by edgetype";

TEST(ImportCases, EachCaseEndsAsItShould) {
  const std::vector<CCase> cases = {
      // ann and kay are found as a and k: those are linked, updated and
      // joined by the edges.
      {"alias",
       0,
       "Agent\n\nann\nSkill\n\nkay\nnew\nnew **** new\n"
       "a\tAgent\tk\tSkill\na\tAgent\tnew\tSkill\nDone \n",
       {{kNodes, {{"a", "Agent"}, {"k", "Skill"}, {"new", "Skill"}}},
        {kLinks, {{"a", "1"}, {"k", "1"}, {"new", "1"}}},
        {"select nodeid, name, title, description from agent", {{"a", "Ann", "boss", ""}}},
        {"select nodeid, name, level from skill order by nodeid", {{"k", "K", "3"}, {"new", "new", ""}}},
        {kEdges, {{"a_Agent2Skill_new", "a", "new", "Agent2Skill", "", ""}, {"a_knows_k", "a", "k", "knows", "", ""}}},
        {kEdgeTypes, {{"Agent2Skill", "Agent", "Skill"}, {"knows", "Agent", "Skill"}}}}},
      // The agent x becomes Agent_x, and every edge of it says so, also
      // the loop and the edge that ends there.
      {"rename",
       0,
       "Agent\n\nx\nAgent_x\nAgent_x **** Agent_x\nb\nb **** b\nSkill\n\nk\nk **** k\n"
       "Agent_x\tAgent\tk\tSkill\nAgent_x\tAgent\tAgent_x\tAgent\nb\tAgent\tAgent_x\tAgent\nDone \n",
       {{kNodes, {{"Agent_x", "Agent"}, {"b", "Agent"}, {"k", "Skill"}, {"x", "Skill"}}},
        {kLinks, {{"Agent_x", "1"}, {"b", "1"}, {"k", "1"}}},
        {"select nodeid, title from agent order by nodeid", {{"Agent_x", "boss"}, {"b", ""}}},
        {kEdges,
         {{"Agent_x_Agent2Agent_Agent_x", "Agent_x", "Agent_x", "Agent2Agent", "", ""},
          {"Agent_x_Agent2Skill_k", "Agent_x", "k", "Agent2Skill", "", ""},
          {"b_Agent2Agent_Agent_x", "b", "Agent_x", "Agent2Agent", "", ""}}}}},
      // a to b is in the store already; a to x_b (type t) and a_t to b
      // (type x) share the identifier a_t_x_b, so the first one wins and
      // the type x is never needed.
      {"repeatedids",
       0,
       "Agent\n\na\na **** a\nb\nb **** b\na_t\na_t **** a_t\nx_b\nx_b **** x_b\n"
       "a\tAgent\tb\tAgent\na\tAgent\tx_b\tAgent\na_t\tAgent\tb\tAgent\nDone \n",
       {{kEdges, {{"a_Agent2Agent_b", "a", "b", "Agent2Agent", "old", ""}, {"a_t_x_b", "a", "x_b", "t", "1", ""}}},
        {kEdgeTypes, {{"Agent2Agent", "Agent", "Agent"}, {"t", "Agent", "Agent"}}}}},
      // The first, the middle and the last of five edges are refused; the
      // other two are stored, and the run says it was not all.
      {"refusedinserts",
       1,
       "Agent\n\na\na **** a\nb\nb **** b\nc\nc **** c\n"
       "a\tAgent\tb\tAgent\n" +
           untrustedEdgeReport("a", "b") + "a\tAgent\tc\tAgent\nb\tAgent\ta\tAgent\n" + untrustedEdgeReport("b", "a") +
           "b\tAgent\tc\tAgent\nc\tAgent\ta\tAgent\n" + untrustedEdgeReport("c", "a") +
           "Done \n3 statements were refused and passed over\n",
       {{kNodes, {{"a", "Agent"}, {"b", "Agent"}, {"c", "Agent"}}},
        {kEdges,
         {{"a_Agent2Agent_c", "a", "c", "Agent2Agent", "", "1"},
          {"b_Agent2Agent_c", "b", "c", "Agent2Agent", "", "1"}}},
        {kEdgeTypes, {{"Agent2Agent", "Agent", "Agent"}}}}},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(caseFile(c.name + ".sql"));
    const std::string path = std::string(TORVEX_TEST_DATA) + "/import/" + c.name + ".xml";
    CImportRun run = importFile(db.name(), path, {"-h", host()});
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(run.out, connectionLine(db.name()) + kReadLines + c.lines);
    EXPECT_EQ(db.query("select documentid, name from document"), (Rows{{"1", path}}));
    for (const auto& check : c.after) EXPECT_EQ(db.query(check.first), check.second) << check.first;
  }
}

}  // namespace
