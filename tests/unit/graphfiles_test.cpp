/*
 * Saves, loads and dumps graphs in the raw, CSV, DL and binary pair kinds and compares exact file
 * texts and resulting edges. Most tests start from the small graph of advice(), write it into a
 * scratch folder and read it into another graph, which shows what each kind keeps of zero edges
 * and identity. The failure tests pin the messages and check that a graph keeps its content when a
 * load fails or finds no graph.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "binarycodec.h"
#include "expect_throw.h"
#include "files.h"
#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

using namespace kiv;

namespace {

// 2 x 3, agent x knowledge, named advice.
CGraph advice() {
  CGraph g;
  g.id(IGraph::ID(MMP, MMK, "advice"));
  g.resize(2, 3);
  g.setEdge(0, 1, CAttrEdge(2.5f));
  g.setEdge(1, 2, CAttrEdge(1.0f));
  // An edge of weight 0 is distinct from no edge, and the kinds differ on it: matrix text writes 0
  // for both, DL writes the edge but drops it on loading, and the binary pair keeps it.
  g.setEdge(1, 0, CAttrEdge(0.0f));
  return g;
}

bool exists(const std::string& path) { return std::ifstream(path.c_str()).is_open(); }

TEST(GraphFiles, SaveAndLoadEachKind) {
  // The target's identity survives raw and CSV loads because those files hold numbers alone. DL
  // replaces it with the classes from its header, and the binary pair resets it to none x none.
  const struct {
    EFileType ft;
    const char* file;  // what save writes, "" for the binary pair
    const char* loaded;
    const char* id;  // after loading into a graph identified as task x role : kept
  } cases[] = {
      {FT_RAW, "0 2.5 0 \n0 0 1 \n", "2x3: 0,1=2.5 1,2=1", "task x role : kept"},
      {FT_CSV, "0,2.5,0,\n0,0,1,\n", "2x3: 0,1=2.5 1,2=1", "task x role : kept"},
      {FT_DL,
       "row type = agent\ncol type = knowledge\ndl\nformat = edgelist2\nnr=2, nc=3, nm=1\ndata:\n1 2 2.5\n2 1 0\n2 3 "
       "1\n",
       "2x3: 0,1=2.5 1,2=1", "agent x knowledge"},
      {FT_UCINET, "", "2x3: 0,1=2.5 1,0=0 1,2=1", "none x none"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const std::string name = dir.path("g");
    advice().save(name, c.ft);
    // The binary kind writes two files with suffixes added to the name, so there is no file under
    // the plain name to read.
    if (*c.file) {
      EXPECT_EQ(readFile(name), c.file) << c.ft;
    }

    CGraph g;
    g.id(IGraph::ID(MMT, MMROL, "kept"));
    g.load(name, c.ft);
    EXPECT_EQ(shape(g), c.loaded) << c.ft;
    EXPECT_EQ(g.id().toString(), c.id) << c.ft;
  }
  // Either matrix kind reads the other's file.
  CScratchDir dir;
  advice().save(dir.path("c"), FT_CSV);
  CGraph g;
  g.load(dir.path("c"), FT_RAW);
  EXPECT_EQ(shape(g), "2x3: 0,1=2.5 1,2=1");
}

TEST(GraphFiles, BinaryPairByAnyOfItsNames) {
  CScratchDir dir;
  advice().save(dir.path("net"), FT_UCINET);
  EXPECT_TRUE(exists(dir.path("net.##h")));
  EXPECT_TRUE(exists(dir.path("net.##d")));
  // The base name and either member's name lead to the same two files.
  for (const char* name : {"net", "net.##h", "net.##d"}) {
    CGraph g;
    g.load(dir.path(name), FT_UCINET);
    EXPECT_EQ(shape(g), "2x3: 0,1=2.5 1,0=0 1,2=1") << name;
    EXPECT_EQ(g.name(), "") << name;
  }
}

TEST(GraphFiles, DLWithoutNodeClassesHasNoExtendedHeader) {
  CGraph g;
  g.resize(1, 1);
  g.setEdge(0, 0, CAttrEdge(3.0f));
  std::ostringstream out;
  // The header is requested, yet the row type and col type lines are left out because both classes
  // are none.
  g.dumpDL(out, true);
  EXPECT_EQ(out.str(), "dl\nformat = edgelist2\nnr=1, nc=1, nm=1\ndata:\n1 1 3\n");
}

TEST(GraphFiles, LoadsOnlyTheFirstMatrix) {
  CScratchDir dir;
  dir.write("three.dl", "dl n 2 nm 3 format fullmatrix matrix labels: a b c data:\n1 2\n3 4\n5 6\n7 8\n9 1\n2 3\n");
  // The literal is split after \x05 because the D and A of DATE are hex digits and would otherwise
  // join the escape. The ten zero bytes after the marker are the date and the label type.
  std::string header = std::string(
                           "\x05"
                           "DATE:",
                           6) +
                       std::string(10, '\0');
  // The marker takes 6 bytes and the date 8, so the label type starts at offset 14, low byte
  // first.
  header[14] = 2;                                               // variable labels
  // In order: data type 7, three dimensions, 1 column, 1 row, 3 matrices, an empty title and three
  // label flags that are off.
  const char rest[] = {7, 3, 0, 1, 0, 1, 0, 3, 0, 0, 0, 0, 0};  // 1 x 1, three matrices
  // The length is passed explicitly since the array contains zero bytes and has no terminator.
  header.append(rest, sizeof rest);
  dir.write("three.##h", header);
  std::ostringstream cells;
  for (float x : {4.0f, 5.0f, 6.0f}) graphparse::binary::writeFloat(cells, x);
  dir.write("three.##d", cells.str());

  CGraph dl;
  dl.load(dir.path("three.dl"), FT_DL);
  // The file has three matrices of four numbers; the first four numbers and the first label, a,
  // make up the graph.
  EXPECT_EQ(shape(dl), "2x2: 0,0=1 0,1=2 1,0=3 1,1=4");
  EXPECT_EQ(dl.name(), "a");
  CGraph pair;
  pair.load(dir.path("three"), FT_UCINET);
  EXPECT_EQ(shape(pair), "1x1: 0,0=4");
}

TEST(GraphFiles, FilesWithoutAGraphLeaveTheGraphAlone) {
  // None of these texts reaches a data section, and loading them neither throws nor clears the
  // graph.
  const char* texts[] = {"", "row type agent", "dl n 2 format fullmatrix"};
  for (const char* text : texts) {
    CScratchDir dir;
    CGraph g = advice();
    g.load(dir.write("x.dl", text), FT_DL);
    EXPECT_EQ(shape(g), "2x3: 0,1=2.5 1,0=0 1,2=1") << text;
    EXPECT_EQ(g.name(), "advice") << text;
  }
}

TEST(GraphFiles, Failures) {
  CScratchDir dir;
  // The last value lies outside the named kinds. The kind is refused before the file is touched:
  // load does not complain about the missing file and save creates none.
  const EFileType invalid[] = {FT_TORVEX, FT_XML, FT_DL_DENSE, FT_DL_SPARSE, FT_INVALID, static_cast<EFileType>(42)};
  for (EFileType ft : invalid) {
    CGraph g = advice();
    EXPECT_EQ(thrownMessage([&] { g.load(dir.path("any"), ft); }), "CSparseGraphT::load() - invalid file type") << ft;
    EXPECT_EQ(thrownMessage([&] { g.save(dir.path("any"), ft); }), "CSparseGraphT::save() - invalid file type") << ft;
    EXPECT_FALSE(exists(dir.path("any"))) << ft;
  }

  const struct {
    EFileType ft;
    std::string msg;
  } missing[] = {
      {FT_RAW, "could not open file " + dir.path("none")},
      {FT_DL, "could not open file " + dir.path("none")},
      {FT_UCINET, "CGraphParserUcinet::read() - could not open header file = " + dir.path("none.##h")},
  };
  for (const auto& c : missing) {
    CGraph g = advice();
    EXPECT_EQ(thrownMessage([&] { g.load(dir.path("none"), c.ft); }), c.msg);
    EXPECT_EQ(shape(g), "2x3: 0,1=2.5 1,0=0 1,2=1");
  }

  for (EFileType ft : {FT_RAW, FT_CSV, FT_DL})
    EXPECT_EQ(thrownMessage([&] { advice().save(dir.path("no/such"), ft); }),
              "CSparseGraphT::save() - could not open for writing file = " + dir.path("no/such"));
  // On Linux /dev/full opens normally and fails when data is flushed to it, which separates this
  // message from the one for a file that cannot be opened.
  EXPECT_EQ(thrownMessage([&] { advice().save("/dev/full", FT_RAW); }),
            "CSparseGraphT::save() - could not write file = /dev/full");
}

TEST(GraphFiles, Dumps) {
  const std::string header = "Type   : agent x knowledge\nName   : advice\nDim    : 2 x 3\nAttribs: \nEdges  :\n";
  // The three dumps share one signature, so a member pointer selects the format. Without its
  // header DL still numbers nodes from 1 and lists the zero edge as 2 1 0.
  const struct {
    void (CGraph::*dump)(std::ostream&, bool) const;
    bool bHeader;
    std::string text;
  } cases[] = {
      {&CGraph::dump, false, "0 2.5 0 \n0 0 1 \n"},
      {&CGraph::dump, true, header + "0 2.5 0 \n0 0 1 \n"},
      {&CGraph::dumpCSV, true, header + "0,2.5,0,\n0,0,1,\n"},
      {&CGraph::dumpDL, false, "1 2 2.5\n2 1 0\n2 3 1\n"},
  };
  const CGraph g = advice();
  for (const auto& c : cases) {
    std::ostringstream out;
    (g.*c.dump)(out, c.bHeader);
    EXPECT_EQ(out.str(), c.text);
  }

  CGraph none;
  none.resize(2, 2);
  std::ostringstream empty;
  none.dumpDL(empty, false);
  EXPECT_EQ(empty.str(), "");

  // A class without a word ends the header after its label.
  CGraph pair;
  pair.id(IGraph::ID(MMPK, MMPK, ""));
  for (auto dump : {&CGraph::dump, &CGraph::dumpCSV}) {
    std::ostringstream out;
    EXPECT_EQ(thrownMessage([&] { (pair.*dump)(out, true); }), "mapType() - cannot map type to a string");
    // The label is already in the stream when the class fails to map, so a caller that catches the
    // exception is left with partial output.
    EXPECT_EQ(out.str(), "Type   : ");
  }
}

// What a derived graph dumps is what it saves.
class CTaggedGraph : public CGraph {
 public:
  void dump(std::ostream& out, bool) const override { out << "tagged"; }
};

TEST(GraphFiles, SaveWritesThroughTheVirtualDumps) {
  CScratchDir dir;
  CTaggedGraph g;
  // The save function is inherited from CGraph and has to call dump virtually for the text tagged
  // to reach the file.
  g.save(dir.path("t"), FT_RAW);
  EXPECT_EQ(readFile(dir.path("t")), "tagged");
}

}  // namespace
