/*
 * Checks the DL text that CGraphParserDL writes, byte for byte, and then that its own reader takes
 * it back. A whole file is made by three calls on one stream: the extended header with the
 * classes, the header with format, counts and labels, and the data. The header is filled in by
 * hand and not taken from the graph, so each test must keep the two in step. Failures are expected
 * to throw and leave the stream partly written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "expect_throw.h"
#include "files.h"
#include "graphparse.h"
#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

using namespace kiv;

namespace {

typedef CGraphParserDL<CGraph> Parser;

// 2 x 3, agent x knowledge: (0,1) = 2.5 and (1,2) = 1.
CGraph sample() {
  CGraph g;
  // write() puts out neither the classes nor the name; they reach a file only through the headers.
  g.id(IGraph::ID(MMP, MMK, "advice"));
  g.resize(2, 3);
  g.setEdge(0, 1, CAttrEdge(2.5f));
  g.setEdge(1, 2, CAttrEdge(1.0f));
  return g;
}

Parser::Header sampleHeader() {
  Parser::Header h;
  // The sizes and classes repeat those of sample(). nm is left alone and is written as 1.
  h.format = Parser::eEdgeList2;
  h.nr = 2;
  h.nc = 3;
  h.rowNodesType = MMP;
  h.colNodesType = MMK;
  return h;
}

std::string written(const CGraph& g, Parser::EFormat format) {
  std::ostringstream out;
  // Calls write() alone, so the expected texts hold data lines without any header.
  Parser().write(g, format, out);
  return out.str();
}

TEST(DLWriter, WholeFile) {
  const Parser parser;
  std::ostringstream out;
  parser.writeExtendedHeader(sampleHeader(), out);
  parser.writeHeader(sampleHeader(), out);
  // Cells counted from 0 are written from 1, so (0,1) becomes "1 2 2.5".
  parser.write(sample(), Parser::eEdgeList2, out);
  EXPECT_EQ(out.str(),
            "row type = agent\ncol type = knowledge\ndl\nformat = edgelist2\nnr=2, nc=3, nm=1\ndata:\n"
            "1 2 2.5\n2 3 1\n");
}

TEST(DLWriter, Layouts) {
  // Tells the lists apart: a node list still writes the number of a row without edges, an edge
  // list writes nothing for it.
  CGraph isolates;
  isolates.resize(2, 2);
  CGraph big;
  big.resize(1, 1);
  // Needs seven digits, but the stream's default precision is six, so the value is rounded to
  // 1e+06 in the text.
  big.setEdge(0, 0, CAttrEdge(1000001.0f));
  const struct {
    const char* label;
    CGraph g;
    Parser::EFormat format;
    const char* text;
  } cases[] = {
      {"full matrix", sample(), Parser::eFullMatrix, "0 2.5 0 \n0 0 1 \n"},
      {"node list 1", sample(), Parser::eNodeList1, "1 2 \n2 3 \n"},
      {"node list 2", sample(), Parser::eNodeList2, "1 2 \n2 3 \n"},
      {"edge list 1", sample(), Parser::eEdgeList1, "1 2 2.5\n2 3 1\n"},
      {"lower half", sample(), Parser::eLowerHalf, ""},
      {"upper half", sample(), Parser::eUpperHalf, ""},
      {"block matrix", sample(), Parser::eBlockMatrix, ""},
      {"outside the enumeration", sample(), static_cast<Parser::EFormat>(8), ""},
      {"no rows", CGraph(), Parser::eFullMatrix, ""},
      {"no edges, node list", isolates, Parser::eNodeList2, "1 \n2 \n"},
      {"no edges, edge list", isolates, Parser::eEdgeList2, ""},
      {"six significant digits", big, Parser::eEdgeList1, "1 1 1e+06\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(written(c.g, c.format), c.text);
  }
}

TEST(DLWriter, Headers) {
  Parser::Header plain;
  plain.nr = 1;
  plain.nc = 1;
  Parser::Header colOnly = plain;
  colOnly.colNodesType = MMT;
  Parser::Header labelled = plain;
  labelled.format = Parser::eLowerHalf;
  labelled.diagonalAbsent = true;
  labelled.nm = 2;
  // A label with a space is written in quotes, since bare it would read back as two labels.
  labelled.rowLabels = {"north gate", "harbour"};
  labelled.colLabels = {"a,b", "t\tab", "q\"uote"};
  labelled.matrixLabels = {"m 1"};
  const struct {
    const char* label;
    Parser::Header hdr;
    const char* extended;
    const char* header;
  } cases[] = {
      {"no classes", plain, "", "dl\nformat = fullmatrix\nnr=1, nc=1, nm=1\ndata:\n"},
      {"column class only", colOnly, "col type = task\n", "dl\nformat = fullmatrix\nnr=1, nc=1, nm=1\ndata:\n"},
      {"labels and diagonal", labelled, "",
       "dl\nformat = lowerhalf\nnr=1, nc=1, nm=2\ndiagonal = absent\n"
       "row labels:\n\"north gate\"\nharbour\n\ncol labels:\na,b\nt\tab\nq\"uote\n\nmatrix labels:\n\"m "
       "1\"\n\ndata:\n"},
  };
  const Parser parser;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::ostringstream extended, header;
    // Separate streams show which of the two calls wrote what; without classes the extended header
    // is empty.
    parser.writeExtendedHeader(c.hdr, extended);
    parser.writeHeader(c.hdr, header);
    EXPECT_EQ(extended.str(), c.extended);
    EXPECT_EQ(header.str(), c.header);
  }
}

TEST(DLWriter, FailuresLeaveWhatWasWritten) {
  const Parser parser;
  Parser::Header bad;
  bad.format = static_cast<Parser::EFormat>(8);
  std::ostringstream header;
  // The format is looked up only after "format = " has gone out, so a caller that catches this
  // holds an incomplete header.
  EXPECT_EQ(thrownMessage([&] { parser.writeHeader(bad, header); }), "invalid enumerated format");
  EXPECT_EQ(header.str(), "dl\nformat = ");

  Parser::Header pair;
  // MMPK has no class word to write, so the failure comes after "row type = ".
  pair.rowNodesType = MMPK;
  std::ostringstream extended;
  EXPECT_EQ(thrownMessage([&] { parser.writeExtendedHeader(pair, extended); }),
            "mapType() - cannot map type to a string");
  EXPECT_EQ(extended.str(), "row type = ");
}

TEST(DLWriter, WhatIsWrittenReadsBack) {
  const CGraph g = sample();
  Parser::Header hdr = sampleHeader();
  hdr.rowLabels = {"north gate", "harbour"};
  hdr.colLabels = {"x", "y", "z"};
  // The graph's name travels as the matrix label; the check on "advice" below depends on it.
  hdr.matrixLabels = {"advice"};
  CScratchDir dir;
  const std::string path = dir.path("g.dl");
  for (Parser::EFormat format : {Parser::eFullMatrix, Parser::eEdgeList2}) {
    SCOPED_TRACE(format);
    hdr.format = format;
    {
      // The stream is local to this block so that the file is flushed and closed before the reader
      // opens it.
      std::ofstream out(path.c_str());
      const Parser writer;
      writer.writeExtendedHeader(hdr, out);
      writer.writeHeader(hdr, out);
      writer.write(g, format, out);
    }
    Parser reader;
    // The default identity is empty, so classes and name can only come from the file.
    reader.read(path, IGraph::ID());
    ASSERT_EQ(reader.numGraphs(), 1);
    const CGraph& back = reader.graphs()[0];
    EXPECT_EQ(back.id().toString(), "agent x knowledge : advice");
    EXPECT_EQ(shape(back), "2x3: 0,1=2.5 1,2=1");
  }
}

}  // namespace
