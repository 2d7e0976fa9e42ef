/*
 * Exports scratch stores with torvexdump and checks the files it leaves. Successful runs are
 * compared byte for byte with stored expected files, failing runs must leave the output folder as
 * it was, and odd edge strengths must come out as plain decimal numbers. Each case of the first
 * two tests gets its own database and folder, while the strengths are all set in one store and
 * checked in a single export.
 */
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

std::string expected(const std::string& name) { return readFile(std::string(TORVEX_TEST_DATA) + "/" + name); }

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
    // The connection line is put in front here because it names the scratch database, which a
    // stored .out file cannot know.
    EXPECT_EQ(run.out, teststore::connectionLine(db) + expected(c.name + ".out"));
    EXPECT_EQ(readFile(output), expected(c.name + ".xml"));
    EXPECT_EQ(teststore::xmlProblems(output), "");
  }
  // The sample keeps the bytes that the format escapes, so the comparison
  // covers them.
  const std::string all = expected("sample_all.xml");
  // The last two entries are a pair: &#x41; has hex digits and stands as a character reference,
  // while ZZ are no hex digits, so there the ampersand itself is escaped.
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
  // The cases fail at successive stages: while loading a type, while building the document, and
  // while creating or writing the file. In the first, the type name Gh"ost becomes the quoted
  // identifier "gh""ost", lower-cased and with its quote doubled.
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
    // Listed after the folder named "taken" is made, so that the comparison at the end also
    // demands that the run leaves this folder in place.
    const std::vector<std::string> before = teststore::folderEntries(dir.path());
    CToolRun run = teststore::runDump(db, dir.path() + "/" + c.output);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
    // Only the ending is tested, since a run that fails in writing may already have printed the
    // Done of its loading. The size check keeps the subtraction from wrapping on shorter output.
    EXPECT_FALSE(run.out.size() >= 5 && run.out.compare(run.out.size() - 5, 5, "Done\n") == 0) << run.out;
    // Neither the file nor a partial one is left behind.
    EXPECT_EQ(teststore::folderEntries(dir.path()), before);
  }
}

// An edge strength is read as a decimal number only, and one beyond the
// float range as the largest finite float of its sign: every edge value of
// the file keeps the number form, while edgeStrength keeps the text.
TEST(Export, EdgeStrengthsAreDecimalNumbers) {
  const std::string max = "340282346638528859811704183484516925440.0000";
  struct CCase {
    // Pasted into an SQL literal below, hence the doubled quote where the file has &apos;.
    std::string edgeID;
    std::string ends;  // as the file writes them
    std::string strength;
    std::string value;
  };
  // Reading stops at the first character that cannot continue a decimal number: "0x10" gives 0,
  // and " 2.5e1x" skips the blank, reads 2.5e1 = 25 and drops the x. Words such as nan have no
  // digits and give 0. 1e39 lies above the largest float, about 3.4e38, and is held at that limit.
  const std::vector<CCase> cases = {
      {"a_mira_knows_a_jon", "source=\"a_mira\" target=\"a_jon\"", "0x10", "0.0000"},
      {"ab''c_knows_a_mira", "source=\"ab&apos;c\" target=\"a_mira\"", "nan", "0.0000"},
      {"a_mira_hasSkill_k_weaving", "source=\"a_mira\" target=\"k_weaving\"", "-infinity", "0.0000"},
      {"ab''c_hasSkill_k_weaving", "source=\"ab&apos;c\" target=\"k_weaving\"", "1e39", max},
      {"a_jon_hasSkill_k_latin", "source=\"a_jon\" target=\"k_latin\"", "-1e39", "-" + max},
      {"a_mira_memberOf_o_guild", "source=\"a_mira\" target=\"o_guild\"", " 2.5e1x", "25.0000"},
  };
  CScratchDb db;
  for (const CCase& c : cases)
    db.query("UPDATE edge SET edgeStrength = '" + c.strength + "' WHERE edgeID = '" + c.edgeID + "'");
  CScratchDir dir;
  const std::string output = dir.path() + "/out.xml";
  CToolRun run = teststore::runDump(db, output);
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string file = readFile(output);
  for (const CCase& c : cases) {
    const std::size_t edge = file.find("<edge " + c.ends + " type=\"double\" value=\"" + c.value + "\">");
    EXPECT_NE(edge, std::string::npos) << c.strength;
    // Both searches start at the edge. Equal positions mean that the first edgeStrength after it
    // is the one with the expected text, not a match from some later edge.
    EXPECT_EQ(file.find("<property name=\"edgeStrength\" type=\"string\" value=\"" + c.strength + "\" />", edge),
              file.find("<property name=\"edgeStrength\"", edge))
        << c.strength;
  }
  EXPECT_EQ(teststore::xmlProblems(output), "");
}

}  // namespace
