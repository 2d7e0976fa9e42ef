// The export's views are its session's own: exports run side by side on one
// store, a role that may only read can export, and no view outlives its run.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "dumpfixture.h"

namespace {

using teststore::CScratchDb;
using teststore::CScratchDir;
using teststore::CScratchRole;
using teststore::CToolRun;
using teststore::leftViews;
using teststore::readFile;

std::string expected(const std::string& name) { return readFile(std::string(TORVEX_TEST_DATA) + "/" + name); }

// A seed of two nodes of the sample, one of them with a quote.
std::string seedFile() {
  return testimport::torvexDocument(
      "<nodeset type=\"agent\" id=\"agent\"><node id=\"ab'c\" /></nodeset>"
      "<nodeset type=\"task\" id=\"task\"><node id=\"t_dye\" /></nodeset>",
      "");
}

struct CRun {
  std::vector<std::string> options;
  std::string output;
};

// Starts every run at once, each a process of its own, and waits for all.
std::vector<CToolRun> runTogether(const CScratchDb& db, const std::vector<CRun>& runs) {
  std::promise<void> go;
  const std::shared_future<void> start = go.get_future().share();
  std::vector<std::future<CToolRun>> running;
  for (const CRun& run : runs)
    running.push_back(std::async(std::launch::async, [&db, &run, start] {
      start.wait();
      return teststore::runDump(db, run.output, run.options);
    }));
  go.set_value();
  std::vector<CToolRun> done;
  for (std::future<CToolRun>& run : running) done.push_back(run.get());
  return done;
}

TEST(ExportSession, ExportsStartedTogetherGiveTheSameBytes) {
  CScratchDb db;
  CScratchDir dir;
  const std::string seed = dir.write("seed.xml", seedFile());
  const CToolRun alone = teststore::runDump(db, dir.path() + "/alone.xml", {"-net", seed});
  ASSERT_EQ(alone.status, 0) << alone.out;

  std::vector<CRun> runs;
  for (int i = 0; i < 4; ++i) runs.push_back({{}, dir.path() + "/all" + std::to_string(i) + ".xml"});
  for (int i = 0; i < 3; ++i) runs.push_back({{"-net", seed}, dir.path() + "/net" + std::to_string(i) + ".xml"});
  const std::vector<CToolRun> done = runTogether(db, runs);

  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i].output);
    const bool grown = !runs[i].options.empty();
    EXPECT_EQ(done[i].status, 0) << done[i].out;
    EXPECT_EQ(done[i].out, grown ? alone.out : teststore::connectionLine(db) + expected("sample_all.out"));
    EXPECT_EQ(readFile(runs[i].output), grown ? readFile(dir.path() + "/alone.xml") : expected("sample_all.xml"));
  }
  EXPECT_EQ(leftViews(db), std::vector<std::string>());
}

// Only SELECT on the tables and EXECUTE on the functions: the views need no
// right to create anything in the store's schema.
TEST(ExportSession, ARoleThatMayOnlyReadExportsWhatTheOwnerDoes) {
  CScratchDb db;
  CScratchRole reader(db);
  db.query("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader.name());
  db.query("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA public TO " + reader.name());
  CScratchDir dir;
  const std::string seed = dir.write("seed.xml", seedFile());
  const std::vector<std::vector<std::string>> kinds = {
      {}, {"-ego", "ab'c", "-distance", "2"}, {"-doc", "2"}, {"-net", seed}};
  for (const std::vector<std::string>& kind : kinds) {
    SCOPED_TRACE(kind.empty() ? "all" : kind[0]);
    std::vector<std::string> asReader = kind;
    asReader.insert(asReader.end(), {"-u", reader.name()});
    const CToolRun owner = teststore::runDump(db, dir.path() + "/owner.xml", kind);
    const CToolRun read = teststore::runDump(db, dir.path() + "/reader.xml", asReader);
    EXPECT_EQ(owner.status, 0) << owner.out;
    EXPECT_EQ(read.status, 0) << read.out;
    // The lines after the connection line, which names the user.
    EXPECT_EQ(read.out.substr(read.out.find('\n')), owner.out.substr(owner.out.find('\n')));
    EXPECT_EQ(readFile(dir.path() + "/reader.xml"), readFile(dir.path() + "/owner.xml"));
    EXPECT_EQ(leftViews(db), std::vector<std::string>());
  }
}

}  // namespace
