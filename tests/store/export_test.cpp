#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dumpfixture.h"

namespace {

using teststore::CScratchDb;
using teststore::CScratchDir;
using teststore::CToolRun;
using teststore::readFile;

std::string expected(const std::string& name) {
  std::optional<std::string> bytes = readFile(std::string(TORVEX_TEST_DATA) + "/" + name);
  if (!bytes) ADD_FAILURE() << "missing expected file " << name;
  return bytes.value_or("");
}

TEST(Export, SampleStoreGivesTheExpectedFiles) {
  struct CCase {
    std::vector<std::string> options;
    std::string name;  // of the expected .xml file and the expected .out of the run
  };
  const std::vector<CCase> cases = {
      {{}, "sample_all"},
      {{"-ego", "ab'c", "-distance", "2"}, "sample_ego"},
      {{"-doc", "2"}, "sample_doc"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.name);
    CScratchDb db;
    CScratchDir dir;
    const std::string output = dir.path() + "/out.xml";
    CToolRun run = teststore::runDump(db, output, c.options);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, teststore::connectionLine(db) + expected(c.name + ".out"));
    EXPECT_EQ(readFile(output).value_or("(no file)"), expected(c.name + ".xml"));
    EXPECT_EQ(teststore::xmlProblems(output), "");
  }
  // The sample keeps the bytes that the format escapes, so the comparison
  // covers them.
  const std::string all = expected("sample_all.xml");
  for (const char* escaped : {"&#xE9;", "&#x09;", "&apos;", "&quot;", "&#x41;", "&amp;#xZZ;"})
    EXPECT_NE(all.find(escaped), std::string::npos) << escaped;
}

TEST(Export, FailuresEndWithStatus1AndNoFile) {
  struct CCase {
    std::string what;
    std::vector<std::string> setup;
    std::string output;   // within the scratch folder
    std::string printed;  // expected in the run's output
  };
  const std::vector<CCase> cases = {
      {"node type without a table",
       {"INSERT INTO nodetype VALUES ('Gh\"ost', 'no table')"},
       "out.xml",
       "Gh\"ost\nError executing query SELECT * FROM \"gh\"\"ost\", torvex_export_"},
      {"writer refuses a graph of class none",
       {"CREATE TABLE gadget (nodeID text PRIMARY KEY, name text)",
        "INSERT INTO nodetype VALUES ('Gadget', 'outside the nine')", "INSERT INTO node VALUES ('g1', 'Gadget')",
        "INSERT INTO gadget VALUES ('g1', 'Gear')", "INSERT INTO edgetypes VALUES ('fits', 'Gadget', 'Agent')",
        "INSERT INTO edge VALUES ('g1_fits_a_jon', 'g1', 'a_jon', 'fits', '1', '1')"},
       "out.xml",
       "Writing XML...\nappend() - could not create <networks> element\n"},
      {"output in a folder that does not exist",
       {},
       "missing/out.xml",
       "Writing XML...\nError saving the output file: could not create file "},
      {"output is a folder", {}, "taken", "Writing XML...\nError saving the output file: could not write file "},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db;
    for (const std::string& sql : c.setup) db.query(sql);
    CScratchDir dir;
    if (c.output == "taken") std::filesystem::create_directory(dir.path() + "/" + c.output);
    const std::vector<std::string> before = teststore::folderEntries(dir.path());
    CToolRun run = teststore::runDump(db, dir.path() + "/" + c.output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
    EXPECT_FALSE(run.out.size() >= 5 && run.out.compare(run.out.size() - 5, 5, "Done\n") == 0) << run.out;
    // Neither the file nor a partial one is left behind.
    EXPECT_EQ(teststore::folderEntries(dir.path()), before);
  }
}

}  // namespace
