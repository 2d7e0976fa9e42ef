// The whole outcome of an import, against what the statement-at-a-time
// importer printed and left in the store for the same case: its standard
// output and exit status, and a sorted dump of every table. The expected
// outcomes under tests/data/import/endstate were made by that importer, so
// that sending statements ahead of their answers is held to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files.h"
#include "importfixture.h"
#include "storefixture.h"

namespace {

using testimport::CImportRun;
using testimport::CScratchDir;
using testimport::importFile;
using teststore::CScratchDb;
using teststore::host;

std::string testData(const std::string& name) {
  return testsupport::readFile(std::string(TORVEX_TEST_DATA) + "/" + name);
}

std::string copyOut(PGconn* conn, const std::string& statement) {
  PGresult* started = PQexec(conn, statement.c_str());
  const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
  PQclear(started);
  if (!copying) {
    ADD_FAILURE() << statement << ": " << PQerrorMessage(conn);
    return "";
  }
  std::string rows;
  char* buffer = nullptr;
  int n = 0;
  while ((n = PQgetCopyData(conn, &buffer, 0)) > 0) {
    rows.append(buffer, static_cast<std::size_t>(n));
    PQfreemem(buffer);
  }
  PQclear(PQgetResult(conn));
  return rows;
}

// Every table of the store, each sorted on all its columns.
std::string storeDump(CScratchDb& db) {
  std::string dump;
  for (const std::vector<std::string>& table :
       db.query("select c.relname, count(*) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                "join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped "
                "where n.nspname = 'public' and c.relkind = 'r' group by c.relname order by c.relname")) {
    std::string order = "1";
    for (int i = 2; i <= std::stoi(table[1]); ++i) order += ", " + std::to_string(i);
    dump += "== " + table[0] + "\n" +
            copyOut(db.conn(), "COPY (SELECT * FROM " + table[0] + " ORDER BY " + order + ") TO STDOUT");
  }
  return dump;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The runs' status and output, without the connection line, then the dump;
// the input path, which the store keeps, reads INPUT.
std::string outcome(CScratchDb& db, const std::string& input, int runs) {
  std::string all;
  for (int i = 0; i < runs; ++i) {
    CImportRun run = importFile(db.name(), input, {"-h", host()});
    all += "== run, status " + std::to_string(run.status) + "\n" + run.out.substr(run.out.find('\n') + 1);
  }
  all += storeDump(db);
  replaceAll(all, input, "INPUT");
  return all;
}

TEST(ImportEndState, SameAsOneStatementAtATime) {
  struct CCase {
    std::string name;
    std::string setup;  // a case file of tests/data/import, or none
    std::string input;  // under tests/data
    int runs;
    CScratchDb::ETemplate store;
  };
  const std::vector<CCase> cases = {
      {"sample", "", "sample_all.xml", 1, CScratchDb::TPL_EMPTY},
      {"reimport", "", "sample_all.xml", 2, CScratchDb::TPL_EMPTY},
      {"alias", "alias.sql", "import/alias.xml", 1, CScratchDb::TPL_EMPTY},
      {"rename", "rename.sql", "import/rename.xml", 1, CScratchDb::TPL_EMPTY},
      {"repeatedids", "repeatedids.sql", "import/repeatedids.xml", 1, CScratchDb::TPL_EMPTY},
      {"refusedinserts", "refusedinserts.sql", "import/refusedinserts.xml", 1, CScratchDb::TPL_EMPTY},
      // A trigger drops the first row without an error: the first of two
      // edges with one identifier, or the type of the first of three new
      // edges; each is stored at its next occurrence.
      {"droppededge", "droppededge.sql", "import/droppededge.xml", 1, CScratchDb::TPL_EMPTY},
      {"droppedtype", "droppedtype.sql", "import/droppedtype.xml", 1, CScratchDb::TPL_EMPTY},
      // The third edge's type cannot be written for a UTF-8 store: the lines
      // of the edges before it come first.
      {"badtype", "", "import/badtype.xml", 1, CScratchDb::TPL_EMPTY_UTF8},
      // Such a type in the identifier that the edge's "not stored" line
      // shows: the edge's own line still comes first.
      {"badtypeproperty", "", "import/badtypeproperty.xml", 1, CScratchDb::TPL_EMPTY_UTF8},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchDb db(c.store);
    if (!c.setup.empty()) db.query(testData("import/" + c.setup));
    EXPECT_EQ(outcome(db, std::string(TORVEX_TEST_DATA) + "/" + c.input, c.runs),
              testData("import/endstate/" + c.name + ".txt"));
  }
}

// A file large enough to be sent in several stretches, in which edge
// identifiers repeat at every distance, types are new at every point, and
// inserts are refused here and there; some of its edges are in the store
// already. Its expected outcome is kept as a digest.
std::string property(const std::string& name, const std::string& value) {
  return "<property name=\"" + name + "\" type=\"string\" value=\"" + value + "\"/>";
}

std::string edge(const std::string& source, const std::string& target, const std::string& type,
                 const std::string& confidence) {
  return "<edge source=\"" + source + "\" target=\"" + target + "\" type=\"double\" value=\"1\"><properties>" +
         (type.empty() ? "" : property("edgeType", type)) + property("edgeConfidence", confidence) +
         "</properties></edge>";
}

std::string busyFile() {
  const int n = 4000;
  std::vector<std::string> ids;
  for (int i = 0; i < n; ++i) ids.push_back("n" + std::to_string(i));
  // Pairs of edges that share an identifier: c to v_w of type u, and c_u
  // to w of type v, are both c_u_v_w. The row of c_u stands a few rows
  // after c's or thousands.
  const int distances[] = {1, 40, 700, 1500, 2600};
  for (int k = 0; k < 5; ++k) {
    const int at = 10 + 3 * k;
    const std::string tag = std::to_string(k);
    ids[static_cast<std::size_t>(at)] = "c" + tag;
    ids[static_cast<std::size_t>(at + distances[k])] = "c" + tag + "_u";
    ids[static_cast<std::size_t>(n - 1 - k)] = "v_w" + tag;
    ids[static_cast<std::size_t>(n - 10 - k)] = "w" + tag;
  }
  std::string nodes;
  for (const std::string& id : ids) nodes += "<node id=\"" + id + "\"/>";
  std::string edges;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const std::string& from = ids[static_cast<std::size_t>(i)];
    for (int step : {1, 7, 100}) {
      ++count;
      // A type of its own for every 11th edge, new types appearing as the
      // rows go on; every 53rd insert refused.
      const std::string type = count % 11 == 0 ? "t" + std::to_string(i / 400) : "";
      edges += edge(from, ids[static_cast<std::size_t>((i + step) % n)], type, count % 53 == 0 ? "bad" : "1");
    }
    if (from.compare(0, 1, "c") == 0) {
      const bool second = from.find("_u") != std::string::npos;
      const std::string tag = from.substr(1, from.find('_') == std::string::npos ? std::string::npos : 1);
      // The first of pair 1 is refused, so that its second is stored; the
      // pair 3 is in the store already.
      edges += second ? edge(from, "w" + tag, "v", "1") : edge(from, "v_w" + tag, "u", tag == "1" ? "bad" : "1");
    }
  }
  return testsupport::torvexDocument("<nodeset type=\"agent\" id=\"Agent\">" + nodes + "</nodeset>",
                                     "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\">" + edges + "</graph>");
}

std::uint64_t digest(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

TEST(ImportEndState, BusyFileSameAsOneStatementAtATime) {
  CScratchDir dir;
  const std::string file = dir.write("busy.xml", busyFile());
  const std::string refusals =
      "alter table edge add constraint trusted check (edgeconfidence <> 'bad');"
      "insert into edgetypes values ('u', 'Agent', 'Agent');"
      "insert into edge (edgeid, sourceid, targetid, edgetype) values "
      "('c3_u_v_w3', 'c3', 'v_w3', 'u'), ('n500_Agent2Agent_n501', 'n500', 'n501', 'Agent2Agent');";
  struct CCase {
    const char* what;
    std::string setup;
    long lines;
    std::uint64_t digest;
  };
  const std::vector<CCase> cases = {
      {"refused inserts", refusals, 44519, 16094845639095213981ull},
      // Deep in the first stretch, with the checks of the next one sent.
      {"a new type that the store refuses ends the run",
       refusals + "alter table edgetypes add constraint known check (edgetype <> 't3')", 11862,
       17248534172959190426ull},
      // The store refuses the check of one edge in the middle of a stretch
      // whose checks were all sent ahead: the edges before it are settled
      // and printed, and the run ends at it.
      {"an existence check that the store refuses ends the run",
       refusals + "alter table edge rename to edge_real;"
                  "create function guard(id text) returns boolean language plpgsql cost 1000000 as $$ begin "
                  "if id = 'n2000_Agent2Agent_n2001' then raise exception 'edge % is locked', id; end if; "
                  "return true; end $$;"
                  "create view edge as select * from edge_real where guard(edgeid);"
                  "insert into edge_real (edgeid, sourceid, targetid, edgetype) values "
                  "('n2000_Agent2Agent_n2001', 'n2000', 'n2001', 'Agent2Agent')",
       14392, 2460401181302899533ull},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(c.setup);
    const std::string all = outcome(db, file, 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), c.lines);
    EXPECT_EQ(digest(all), c.digest);
  }
}

}  // namespace
