/*
 * Reads and writes plain number matrices through CGraphParserRaw and checks the graphs and texts
 * that result. On reading, the number of filled lines gives the rows, the first filled line gives
 * the columns, and the cells then take the numbers in file order whatever the line breaks. Refused
 * files must leave the target graph as it was. Writing is checked with both separators and read
 * back by a parser with default settings.
 */
#include "graphparserraw.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "expect_throw.h"
#include "files.h"
#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

using namespace kiv;

namespace {

typedef CGraphParserRaw<CGraph> Parser;

TEST(RawMatrix, Reads) {
  // In the last case three filled lines and three numbers in the first make 3 x 3, so the nine
  // cells take 1 to 9 and the 10 is left over. The zero test comes before narrowing: 1e-300 is not
  // zero as a double, so it becomes an edge whose float weight is 0.
  const struct {
    const char* label;
    std::string text;
    const char* graph;
  } cases[] = {
      {"empty", "", "0x0:"},
      {"separators only", " ,\t\n\n,,\r\n  \n", "0x0:"},
      {"blank lines are no rows", "\n1 2\n , \n3 4", "2x2: 0,0=1 0,1=2 1,0=3 1,1=4"},
      {"commas in a row are one", "1,,2,\r\n3,4,\r\n", "2x2: 0,0=1 0,1=2 1,0=3 1,1=4"},
      {"zeros and text are no edges", "3x abc 0\n0.0 -0 -2\n", "2x3: 0,0=3 1,2=-2"},
      {"non-zero double narrowed to 0", "1e-300 0\n", "1x2: 0,0=0"},
      {"not a number, beyond float", "nan 1e39 -1e39\n", "1x3: 0,0=nan 0,1=inf 0,2=-inf"},
      {"cells take tokens in file order", "1 2 3\n4\n5 6 7 8 9 10\n",
       "3x3: 0,0=1 0,1=2 0,2=3 1,0=4 1,1=5 1,2=6 2,0=7 2,1=8 2,2=9"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    CGraph g;
    Parser().read(dir.write("m.txt", c.text), g);
    EXPECT_EQ(shape(g), c.graph) << c.label;
  }
}

TEST(RawMatrix, KeepsIdentityAttributesAndFlags) {
  CScratchDir dir;
  CGraph g;
  g.id(IGraph::ID(MMP, MMT, "x"));
  g.diagonal(false);
  g.symmetric(true);
  g.resize(5, 5);
  // This edge lies outside the 1 x 2 matrix read next and must vanish with the old size.
  g.setEdge(4, 4, CAttrEdge(1.0f));
  Parser().read(dir.write("m.txt", "0 1\n"), g);
  EXPECT_EQ(shape(g), "1x2: 0,1=1");
  EXPECT_EQ(g.id().toString(), "agent x task : x");
  EXPECT_FALSE(g.diagonal());
  EXPECT_TRUE(g.symmetric());
}

TEST(RawMatrix, RefusesFilesItCannotHold) {
  CScratchDir dir;
  std::string tall;
  // One row more than a 16-bit signed index can count; the 32767 rows further down are the most
  // that is accepted.
  for (int i = 0; i < 32768; ++i) tall += "1\n";
  // The short file announces 2 x 3, which needs six numbers, and has four.
  const struct {
    const char* label;
    std::string text;
    const char* msg;  // followed by the file name
  } cases[] = {
      {"short of numbers", "1 2 3\n4\n", "CGraphParserRaw::read() - fewer numbers than rows x columns in file = "},
      {"too many rows", tall, "CGraphParserRaw::read() - more than 32767 rows in file = "},
  };
  for (const auto& c : cases) {
    CGraph g;
    g.resize(1, 1);
    g.setEdge(0, 0, CAttrEdge(7.0f));
    const std::string name = dir.write("bad.txt", c.text);
    EXPECT_EQ(thrownMessage([&] { Parser().read(name, g); }), c.msg + name) << c.label;
    EXPECT_EQ(shape(g), "1x1: 0,0=7") << c.label;  // untouched
  }
  CGraph g;
  EXPECT_EQ(thrownMessage([&] { Parser().read(dir.path("none"), g); }), "could not open file " + dir.path("none"));

  std::string tallest;
  for (int i = 0; i < 32767; ++i) tallest += "0\n";
  Parser().read(dir.write("ok.txt", tallest), g);
  EXPECT_EQ(g.rows(), 32767);
}

TEST(RawMatrix, WritesAndReadsBack) {
  CGraph g;
  g.resize(2, 3);
  g.setEdge(0, 1, CAttrEdge(2.5f));
  // The writer gives six significant digits, so 1000001 goes out as 1e+06 and comes back as
  // 1000000.
  g.setEdge(1, 2, CAttrEdge(1000001.0f));
  const struct {
    char sep;
    const char* text;
  } cases[] = {{' ', "0 2.5 0 \n0 0 1e+06 \n"}, {',', "0,2.5,0,\n0,0,1e+06,\n"}};
  for (const auto& c : cases) {
    Parser p;
    p.sep(c.sep);
    EXPECT_EQ(p.sep(), c.sep);
    std::ostringstream out;
    p.write(out, g);
    EXPECT_EQ(out.str(), c.text);

    CScratchDir dir;
    CGraph back;
    Parser().read(dir.write("m", out.str()), back);  // either kind reads alike
    EXPECT_EQ(shape(back), "2x3: 0,1=2.5 1,2=1e+06");
  }
  EXPECT_EQ(static_cast<float>(Parser().nonEdgeValue()), 0.0f);

  // Without rows nothing is written, while two rows without columns leave two bare line ends.
  const struct {
    index_type rows, cols;
    const char* text;
  } empty[] = {{0, 3, ""}, {2, 0, "\n\n"}};
  for (const auto& e : empty) {
    CGraph h;
    h.resize(e.rows, e.cols);
    std::ostringstream out;
    Parser().write(out, h);
    EXPECT_EQ(out.str(), e.text);
  }
}

}  // namespace
