// Every matrix writer's file, read back by its reader, gives back what the
// format carries of the graph: size and cells always, weights where they
// are written, and node classes, name and labels where the format has them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "graphparse.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

using namespace kiv;

namespace {

typedef CGraphParserDL<CGraph> DL;
typedef CGraphParserUcinet<CGraph> Pair;

// The using-declaration makes the inherited header public, because viaDL takes the row and column
// labels that were read from there.
class DLReader : public DL {
 public:
  using DL::_header;
};

// Opens the header for viaPair in the same way as DLReader does for viaDL.
class PairReader : public Pair {
 public:
  using Pair::_header;
};

struct Labels {
  std::vector<std::string> rows, cols, matrices;
};

// The labels stand beside the graph because viaDL and viaPair hand them to the writer in a header;
// viaSave leaves them out.
struct Sample {
  const char* label;
  CGraph graph;
  Labels labels;
};

// What a reader gave back.
struct Back {
  CGraph graph;
  Labels labels;
};

// Three rows against four columns, so swapped dimensions would show. The graph's name repeats the
// only matrix label, "advice": the formats with labels give the name back from that label, and the
// test compares both.
Sample labelled() {
  Sample s{
      "labels, weights and empty cells", CGraph(), {{"north gate", "harbour", "c"}, {"w", "x", "y", "z"}, {"advice"}}};
  s.graph.id(IGraph::ID(MMP, MMK, "advice"));
  s.graph.resize(3, 4);
  s.graph.setEdge(0, 1, CAttrEdge(2.5f));
  s.graph.setEdge(0, 3, CAttrEdge(-1.0f));
  s.graph.setEdge(1, 0, CAttrEdge(1e6f));
  s.graph.setEdge(2, 2, CAttrEdge(0.125f));
  return s;
}

// Rows of 6,000 cells: each written row or node list is a line of well
// over 10,000 characters.
Sample wide() {
  Sample s{"wide rows", CGraph(), {{"r1", "r2"}, {}, {"wide"}}};
  s.graph.id(IGraph::ID(MMT, MMT, "wide"));
  s.graph.resize(2, 6000);
  // The weights run from 1 to 7 and start over, column 6 getting 7 and column 7 getting 1 again.
  // None is zero, so row 0 is full. Row 1 has its only cell in the last column, 5999, which a
  // reader reaches only by getting through the whole row.
  for (index_type c = 0; c < 6000; ++c) s.graph.setEdge(0, c, CAttrEdge(static_cast<float>(c % 7 + 1)));
  s.graph.setEdge(1, 5999, CAttrEdge(3.0f));
  return s;
}

// No resize here: a graph starts out with no rows and no columns, and the formats must still carry
// its name and node classes where they have them.
Sample empty() {
  Sample s{"0 x 0", CGraph(), {{}, {}, {"none"}}};
  s.graph.id(IGraph::ID(MMR, MMO, "none"));
  return s;
}

// Size and cells; each weight, or only where the cells are.
std::string cells(const CGraph& g, bool bWeights) {
  // The stream prints six significant digits, enough to tell the sample weights apart; 1e6 comes
  // out as 1e+06 on both sides of a comparison.
  std::ostringstream out;
  out << g.rows() << "x" << g.cols() << ":";
  for (index_type r = 0; r < g.rows(); ++r)
    for (auto it = g.beginEdges(r); it != g.endEdges(r); ++it) {
      out << " " << r << "," << it->alter();
      if (bWeights) out << "=" << static_cast<float>(it->data());
    }
  return out.str();
}

// The same file type goes to save and load. The labels of the result stay empty, and the test does
// not look at them for these formats.
Back viaSave(const Sample& s, const std::string& path, EFileType ft) {
  s.graph.save(path, ft);
  Back back;
  back.graph.load(path, ft);
  return back;
}

Back viaDL(const Sample& s, const std::string& path, DL::EFormat format) {
  DL::Header hdr;
  hdr.format = format;
  hdr.nr = s.graph.rows();
  hdr.nc = s.graph.cols();
  hdr.rowNodesType = s.graph.rowType();
  hdr.colNodesType = s.graph.colType();
  hdr.rowLabels = s.labels.rows;
  hdr.colLabels = s.labels.cols;
  hdr.matrixLabels = s.labels.matrices;
  {
    // The inner block closes the stream before the reader opens the file, so nothing is left in
    // the buffer. The extended header goes first, then the header, then the cells.
    std::ofstream out(path.c_str());
    const DL writer;
    writer.writeExtendedHeader(hdr, out);
    writer.writeHeader(hdr, out);
    writer.write(s.graph, format, out);
  }
  DLReader reader;
  // The reader gets an empty ID, so the node classes compared later can only have come from the
  // file.
  reader.read(path, IGraph::ID());
  Back back;
  EXPECT_EQ(reader.numGraphs(), 1);
  // A failed EXPECT does not leave the function, so the count is tested again before the first
  // graph is taken.
  if (reader.numGraphs() == 1) back.graph = reader.graphs()[0];
  back.labels = {reader._header.rowLabels, reader._header.colLabels, reader.matrixLabels()};
  return back;
}

Back viaPair(const Sample& s, const std::string& path) {
  Pair::Header hdr(s.graph);
  hdr.dim = 3;
  hdr.rowLabels = s.labels.rows;
  hdr.colLabels = s.labels.cols;
  hdr.matrixLabels = s.labels.matrices;
  // The flags follow from the lists: "wide rows" has row and matrix labels but no column labels,
  // so only the column flag is false.
  hdr.areRowLabels = !hdr.rowLabels.empty();
  hdr.areColumnLabels = !hdr.colLabels.empty();
  hdr.areMatrixLabels = !hdr.matrixLabels.empty();
  Pair().write(path, s.graph, hdr);
  PairReader reader;
  reader.read(path, IGraph::ID());
  Back back;
  EXPECT_EQ(reader.graphs().size(), 1u);
  if (reader.graphs().size() == 1) back.graph = reader.graphs()[0];
  back.labels = {reader._header.rowLabels, reader._header.colLabels, reader.matrixLabels()};
  return back;
}

// Runs the six writers over the three samples, 18 round trips, each in a scratch directory of its
// own so that no file of an earlier trip can be read by mistake. The flags of a writer pick the
// comparisons that its format can meet.
TEST(MatrixRoundTrip, EachWriterReadsBack) {
  const struct {
    const char* name;
    bool bWeights;  // else every cell reads back as 1
    bool bClasses;
    bool bLabels;  // the labels, and the first matrix label as the name
    std::function<Back(const Sample&, const std::string&)> roundTrip;
  } writers[] = {
      {"raw", true, false, false, [](const Sample& s, const std::string& p) { return viaSave(s, p, FT_RAW); }},
      {"comma-separated", true, false, false,
       [](const Sample& s, const std::string& p) { return viaSave(s, p, FT_CSV); }},
      {"DL full matrix", true, true, true,
       [](const Sample& s, const std::string& p) { return viaDL(s, p, DL::eFullMatrix); }},
      {"DL node list", false, true, true,
       [](const Sample& s, const std::string& p) { return viaDL(s, p, DL::eNodeList2); }},
      {"DL edge list", true, true, true,
       [](const Sample& s, const std::string& p) { return viaDL(s, p, DL::eEdgeList2); }},
      {"binary pair", true, false, true, viaPair},
  };
  const Sample samples[] = {labelled(), wide(), empty()};
  for (const auto& w : writers) {
    for (const Sample& s : samples) {
      SCOPED_TRACE(std::string(w.name) + ", " + s.label);
      CScratchDir dir;
      const Back back = w.roundTrip(s, dir.path("g"));
      if (w.bWeights) {
        EXPECT_EQ(cells(back.graph, true), cells(s.graph, true));
      } else {
        // Without weights only the positions are compared, and the 2.5 at row 0, column 1 has to
        // come back as 1.
        EXPECT_EQ(cells(back.graph, false), cells(s.graph, false));
        for (index_type r = 0; r < back.graph.rows(); ++r)
          for (auto it = back.graph.beginEdges(r); it != back.graph.endEdges(r); ++it)
            EXPECT_EQ(static_cast<float>(it->data()), 1.0f);
      }
      if (w.bClasses) {
        EXPECT_EQ(back.graph.id().strType(), s.graph.id().strType());
      }
      if (w.bLabels) {
        EXPECT_EQ(back.graph.name(), s.graph.name());
        EXPECT_EQ(back.labels.rows, s.labels.rows);
        EXPECT_EQ(back.labels.cols, s.labels.cols);
        EXPECT_EQ(back.labels.matrices, s.labels.matrices);
      }
    }
  }
}

}  // namespace
