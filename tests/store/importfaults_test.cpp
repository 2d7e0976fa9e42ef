// An edge insert that the store refuses for its row is passed over; one that
// fails for anything else (the store's resources, a timeout or cancel, a
// lock, a missing right, the connection, an internal error) ends the run
// with nothing stored, as a failed statement of the import always does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "importfixture.h"
#include "storefixture.h"

namespace {

using testimport::CImportRun;
using testimport::CScratchDir;
using testimport::importFile;
using testimport::torvexDocument;
using teststore::CScratchDb;
using teststore::CScratchRole;
using teststore::host;
using teststore::Rows;

const int kNodes = 1000;
const int kSteps = 3;  // edges per node
const char* const kFaultEdge = "n500_Agent2Agent_n501";

// Agents n0 to n999, each with edges to the next three: 3000 edges.
std::string agentRing() {
  std::string nodes;
  std::string edges;
  for (int i = 0; i < kNodes; ++i) {
    nodes += "<node id=\"n" + std::to_string(i) + "\"/>";
    for (int step = 1; step <= kSteps; ++step)
      edges += "<edge source=\"n" + std::to_string(i) + "\" target=\"n" + std::to_string((i + step) % kNodes) +
               "\" type=\"double\" value=\"1\"/>";
  }
  return torvexDocument("<nodeset type=\"agent\" id=\"Agent\">" + nodes + "</nodeset>",
                        "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\">" + edges + "</graph>");
}

// The line of the edge from source to target and the report of its insert.
std::string insertReport(const std::string& source, const std::string& target, const std::string& error) {
  const std::string id = source + "_Agent2Agent_" + target;
  return source + "\tAgent\t" + target +
         "\tAgent\n"
         "Error executing query insert into edge (edgeID,sourceID,targetID,edgeType) values ('" +
         id + "', '" + source + "', '" + target + "', 'Agent2Agent')\nERROR:  " + error + "\n";
}

std::string faultReport(const std::string& error) { return insertReport("n500", "n501", error); }

std::string count(CScratchDb& db, const std::string& table) { return db.query("select count(*) from " + table)[0][0]; }

// Ended at the edge of the report: its line and report are the last output,
// and nothing of the run is in the store.
void expectEndedAt(CScratchDb& db, const CImportRun& run, const std::string& report) {
  EXPECT_EQ(run.status, 1);
  const std::size_t at = run.out.find(report);
  ASSERT_NE(at, std::string::npos) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  EXPECT_EQ(run.out.find("\tAgent\n", at + report.size()), std::string::npos) << run.out.substr(at);
  EXPECT_EQ(run.out.find("Done \n", at), std::string::npos) << run.out.substr(at);
  for (const char* table : {"document", "node", "agent", "node2document", "edge", "edgetypes"})
    EXPECT_EQ(count(db, table), "0") << table;
}

TEST(ImportFaults, OnlyARefusedRowIsPassedOver) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  const char* const trigger =
      "create table fault (edgeid text primary key, code text not null);"
      "create function raise_fault() returns trigger language plpgsql as $$ declare c text; begin "
      "select code into c from fault where edgeid = new.edgeid; "
      "if found then raise exception 'store fault %', c using errcode = c; end if; return new; end $$;"
      "create trigger raise_fault before insert on edge for each row execute function raise_fault()";
  struct CCase {
    const char* code;
    bool passedOver;
  };
  const std::vector<CCase> cases = {
      {"22012", true},  {"23514", true},  {"44000", true},  {"P0001", true},  {"53100", false},
      {"53200", false}, {"57014", false}, {"55P03", false}, {"40001", false}, {"40P01", false},
      {"42501", false}, {"08006", false}, {"58030", false}, {"XX000", false},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.code);
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(trigger);
    db.query(std::string("insert into fault values ('") + kFaultEdge + "', '" + c.code + "')");
    const CImportRun run = importFile(db.name(), file, {"-h", host()});
    const std::string error = std::string("store fault ") + c.code;
    if (!c.passedOver) {
      expectEndedAt(db, run, faultReport(error));
      // The line of every edge before it.
      EXPECT_NE(run.out.find("n499\tAgent\tn502\tAgent\n"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(faultReport(error) + "CONTEXT:  "), std::string::npos) << run.out.substr(0, 2000);
    const std::string end = "Done \n1 statement was refused and passed over\n";
    ASSERT_GE(run.out.size(), end.size());
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
    EXPECT_EQ(count(db, "edge"), std::to_string(kNodes * kSteps - 1));
    EXPECT_EQ(db.query(std::string("select count(*) from edge where edgeid = '") + kFaultEdge + "'"), Rows{{"0"}});
    EXPECT_EQ(count(db, "node"), std::to_string(kNodes));
  }
}

TEST(ImportFaults, TimeoutsEndTheRun) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  {
    SCOPED_TRACE("lock timeout");
    // Another session keeps edge from taking rows while the import runs.
    CScratchDb db(CScratchDb::TPL_EMPTY);
    PGconn* other = db.conn();
    db.query("begin");
    db.query("lock table edge in share mode");
    const CImportRun run = importFile(db.name(), file, {"-h", host()}, {{"PGOPTIONS", "-c lock_timeout=200"}});
    db.query("rollback");
    EXPECT_EQ(PQtransactionStatus(other), PQTRANS_IDLE);
    expectEndedAt(db, run, insertReport("n0", "n1", "canceling statement due to lock timeout"));
  }
  {
    SCOPED_TRACE("statement timeout");
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(std::string("create function slow() returns trigger language plpgsql as $$ begin "
                         "if new.edgeid = '") +
             kFaultEdge +
             "' then perform pg_sleep(5); end if; return new; end $$;"
             "create trigger slow before insert on edge for each row execute function slow()");
    const CImportRun run = importFile(db.name(), file, {"-h", host()}, {{"PGOPTIONS", "-c statement_timeout=300"}});
    expectEndedAt(db, run, faultReport("canceling statement due to statement timeout"));
  }
}

TEST(ImportFaults, RoleWithoutInsertOnEdgeStoresNothing) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  CScratchDb db(CScratchDb::TPL_EMPTY);
  CScratchRole importer(db);
  db.query("grant select, insert, update on all tables in schema public to " + importer.name() +
           "; grant usage on all sequences in schema public to " + importer.name() + "; revoke insert on edge from " +
           importer.name());
  const CImportRun run = importFile(db.name(), file, {"-h", host(), "-u", importer.name()});
  expectEndedAt(db, run, insertReport("n0", "n1", "permission denied for table edge"));
}

}  // namespace
