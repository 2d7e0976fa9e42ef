/*
 * Calls the view routines directly on a scratch database's connection and checks which nodes each
 * view holds, what is printed, which views exist before and after a drop, and how a refused
 * statement ends. The view's name is shared state: dbView with an argument sets it, and the create
 * and drop routines, like viewNodes, then use that name. So each test that makes views sets it
 * first. The last test sends escaped values through the store and back.
 */
#include "dump/exportview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "common/runexit.h"
#include "common/statement.h"
#include "dump/grownnetwork.h"
#include "dumpfixture.h"

using namespace torvex;
using namespace torvex::dump;

namespace {

using teststore::CScratchDb;

// The query has no order, so the ids are sorted here by byte value. Expected lists must follow
// that order too: "a_mira" comes before "ab'c" because the underscore is a smaller byte than b.
std::vector<std::string> viewNodes(CScratchDb& db) {
  std::vector<std::string> nodes;
  for (const auto& row : db.query("select nodeid from " + dbView())) nodes.push_back(row[0]);
  std::sort(nodes.begin(), nodes.end());
  return nodes;
}

// Runs one view routine inside a transaction that is rolled back afterwards;
// returns what it printed.
std::string inTransaction(CScratchDb& db, const std::function<void(PGconn*)>& create, std::vector<std::string>& nodes) {
  db.query("BEGIN WORK");
  testing::internal::CaptureStdout();
  try {
    create(db.conn());
  } catch (...) {
    // A capture left open would make the next CaptureStdout fail, and an open transaction would
    // spill into later queries, so both are ended before the exception goes on.
    std::cout.flush();
    testing::internal::GetCapturedStdout();
    db.query("ROLLBACK");
    throw;
  }
  std::cout.flush();
  std::string printed = testing::internal::GetCapturedStdout();
  // Read before the rollback, which takes the view away and frees its name for the next case.
  nodes = viewNodes(db);
  db.query("ROLLBACK");
  return printed;
}

TEST(ExportView, EachKindSelectsItsNodes) {
  const std::vector<std::string> all = {"a_blank",   "a_jon",   "a_mira", "ab'c",      "e_fair", "k_latin", "k_weaving",
                                        "l_harbour", "o_guild", "r_loom", "ro_master", "t_dye",  "x_trade"};
  struct CCase {
    std::string what;
    std::function<void(PGconn*)> create;
    std::vector<std::string> nodes;
    std::string printed;
  };
  // The printed number is the count of nodes selected: centre "ab'c" at distance 1 gives three
  // nodes and a line starting with 3. An unknown centre or document gives an empty view and 0,
  // while an empty string selects every node and prints nothing, as the default view does.
  const std::vector<CCase> cases = {
      {"all nodes", [](PGconn* c) { getDefaultView(c); }, all, ""},
      {"ego, quote in centre",
       [](PGconn* c) { getEgoNet(c, "ab'c", 1); },
       {"a_mira", "ab'c", "k_weaving"},
       "3************* \n\n\n"},
      {"ego, two hops",
       [](PGconn* c) { getEgoNet(c, "ab'c", 2); },
       {"a_jon", "a_mira", "ab'c", "k_weaving", "o_guild", "ro_master", "t_dye", "x_trade"},
       "8************* \n\n\n"},
      {"ego, radius 0", [](PGconn* c) { getEgoNet(c, "a_mira", 0); }, {"a_mira"}, "1************* \n\n\n"},
      {"ego, unknown centre", [](PGconn* c) { getEgoNet(c, "nobody", 1); }, {}, "0************* \n\n\n"},
      {"ego, empty centre", [](PGconn* c) { getEgoNet(c, "", 1); }, all, ""},
      {"document",
       [](PGconn* c) { getDocNet(c, "2"); },
       {"a_mira", "ab'c", "e_fair", "r_loom", "t_dye"},
       "5************* \n\n\n"},
      {"document without nodes", [](PGconn* c) { getDocNet(c, "999"); }, {}, "0************* \n\n\n"},
      {"empty document id", [](PGconn* c) { getDocNet(c, ""); }, all, ""},
  };
  CScratchDb db;
  dbView(exportViewName(1700000000));
  for (const CCase& c : cases) {
    std::vector<std::string> nodes;
    EXPECT_EQ(inTransaction(db, c.create, nodes), c.printed) << c.what;
    EXPECT_EQ(nodes, c.nodes) << c.what;
  }
}

// The views are the session's own, and the drops remove them.
TEST(ExportView, DropRemovesTheSessionsViews) {
  CScratchDb db;
  dbView(exportViewName(1700000001));
  EXPECT_EQ(dbView(), "torvex_export_1700000001");
  CNetwork seed;
  seed.addNodeSet(CNodeSet::ID(kiv::MMP, "agent"), 0)->append(CNode("a_mira"));
  // Both passes use the same view name, so the second can create its view only because the first
  // dropped its own.
  for (bool grown : {false, true}) {
    SCOPED_TRACE(grown ? "grown" : "default");
    testing::internal::CaptureStdout();
    if (grown)
      getFullNet(db.conn(), &seed);
    else
      getDefaultView(db.conn());
    testing::internal::GetCapturedStdout();
    const teststore::Rows views = db.query(
        "select c.relname from pg_class c where c.relkind = 'v' and c.relnamespace = pg_my_temp_schema() order by 1");
    // A grown export also has the view of its seed ids, fullnetwork_internal, which sorts before
    // the export view; hence two rows with the export view last. The single drop call must remove
    // both.
    EXPECT_EQ(views.size(), grown ? 2u : 1u);
    EXPECT_EQ(views.back(), std::vector<std::string>{"torvex_export_1700000001"});
    dropEgoNet(db.conn());
    EXPECT_EQ(teststore::leftViews(db), std::vector<std::string>());
  }
}

TEST(ExportView, FailedStatementEndsTheRunWithStatus1) {
  CScratchDb db;
  dbView(exportViewName(1700000002));
  struct CCase {
    std::function<void(PGconn*)> run;
    std::string statement;
  };
  // The second case relies on the first having failed: no view was created, so the drop has
  // nothing to remove and is refused.
  const std::vector<CCase> cases = {
      {[](PGconn* c) { getDocNet(c, "not a number"); },
       "create temporary view torvex_export_1700000002 as SELECT nodeid FROM node2document where "
       "documentid='not a number'"},
      {[](PGconn* c) { dropEgoNet(c); }, "drop view torvex_export_1700000002"},
  };
  for (const CCase& c : cases) {
    testing::internal::CaptureStdout();
    // Stays -1 if no CRunExit is thrown, so a routine that returns normally fails the check.
    int status = -1;
    try {
      c.run(db.conn());
    } catch (const CRunExit& end) {
      status = end.status();
    }
    std::cout.flush();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1);
    // Only the start is compared, up to the error prefix; the store's own message after it is not
    // pinned down.
    std::string head = "Error executing query " + c.statement + "\nERROR:  ";
    EXPECT_EQ(printed.substr(0, head.size()), head) << printed;
  }
}

TEST(EscapeLiteral, ValuesSurviveTheStoreUnchanged) {
  CScratchDb db;
  struct CCase {
    std::string value, escaped;
  };
  const std::vector<CCase> cases = {
      {"ab'c", "ab''c"},
      {"''", "''''"},
      {"a__b", "a__b"},
      {"", ""},
      // The store reads backslashes literally, so they stay as they are.
      {"C:\\guild\\", "C:\\guild\\"},
      {"tab\there \xe9\xff", "tab\there \xe9\xff"},
  };
  // escapeLiteral doubles quotes but does not add the enclosing ones, so the query supplies them:
  // ab'c is sent as 'ab''c' and must come back as ab'c. The value ending in two high bytes is not
  // valid UTF-8, so this case needs a database encoding that accepts such bytes.
  for (const CCase& c : cases) {
    std::string escaped = escapeLiteral(db.conn(), c.value);
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(db.query("select '" + escaped + "'")[0][0], c.value);
  }
}

}  // namespace
