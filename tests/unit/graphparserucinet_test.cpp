/*
 * Checks the binary pair format, a header file ending in .##h and a cell file ending in .##d, at
 * byte level. Bytes assembles files by hand, writePair stores them, and the parser or its Header
 * reads them; in the other direction, written files are compared as hex text. A read goes through
 * the header first, then takes the cells matrix by matrix, giving one graph for each matrix. The
 * refusal tables cover headers and data that do not fit together, and graphs whose header does not
 * describe them.
 */
#include "graphparserucinet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "expect_throw.h"
#include "files.h"
#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

using namespace kiv;
using namespace std::string_literals;

namespace {

typedef CGraphParserUcinet<CGraph> Parser;
typedef Parser::Header Header;

// Little-endian bytes for hand-made pairs.
struct Bytes {
  std::string s;
  Bytes& b(int v) {
    // Just the low 8 bits are kept, which lets the wider appenders pass shifted values without
    // masking them.
    s += static_cast<char>(v & 0xFF);
    return *this;
  }
  // The low byte goes first: 300 becomes 2C 01 and -3 becomes FD FF.
  Bytes& s16(int v) { return b(v).b(v >> 8); }
  Bytes& f32(float f) {
    std::uint32_t u;
    // The bit pattern is copied; assigning f to u would convert the number instead and lose
    // fractions.
    std::memcpy(&u, &f, 4);
    return b(u).b(u >> 8).b(u >> 16).b(u >> 24);
  }
  Bytes& str(const std::string& t) {
    // A single length byte precedes the text and no terminator follows. The case with a length
    // byte of 128 is therefore built by hand with b and raw.
    b(static_cast<int>(t.size()));
    s += t;
    return *this;
  }
  Bytes& raw(const std::string& t) {
    s += t;
    return *this;
  }
};

// The marker, a zero date and the given label type.
Bytes dated(int labelType = 2) { return Bytes().str("DATE:").s16(0).s16(0).s16(0).s16(0).s16(labelType); }

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // The loop variable is unsigned so that bytes from 80 up do not turn negative and index before
  // the digits.
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Writes base.##h and base.##d; returns the base's path.
std::string writePair(const CScratchDir& dir, const std::string& base, const std::string& header,
                      const std::string& data) {
  dir.write(base + ".##h", header);
  dir.write(base + ".##d", data);
  return dir.path(base);
}

CGraph graph(index_type rows, index_type cols) {
  CGraph g;
  g.resize(rows, cols);
  return g;
}

TEST(BinaryPair, WritesTheDefaultHeaderAndReadsTheGraphBack) {
  CScratchDir dir;
  CGraph g = graph(2, 3);
  g.id(IGraph::ID(MMP, MMK, "source"));
  g.setEdge(0, 1, CAttrEdge(2.5f));
  // Unlike the text kinds, the binary pair must bring this zero edge back.
  g.setEdge(1, 0, CAttrEdge(0.0f));
  g.setEdge(1, 2, CAttrEdge(2e37f));  // above 1e37: reads back as missing
  Parser().write(dir.path("net"), g);

  // After the marker and an 8-byte zero date come label type 2, data type 7, two dimensions, 3
  // columns, 2 rows, an empty title and two label flags. The columns stand before the rows.
  EXPECT_EQ(hex(readFile(dir.path("net.##h"))),
            "05 44 41 54 45 3A 00 00 00 00 00 00 00 00 02 00 07 02 00 03 00 02 00 00 00 00");
  const std::string data = readFile(dir.path("net.##d"));
  // Six cells of 4 bytes each; cells without an edge take up space too.
  ASSERT_EQ(data.size(), 24u);
  EXPECT_EQ(hex(data.substr(0, 4)), "99 76 96 7E");  // a cell without an edge

  Parser p;
  // The pair stores no identity, so the graph gets the ID passed here and not the one it was
  // written with.
  p.read(dir.path("net"), IGraph::ID(MMT, MMR, "default"));
  ASSERT_EQ(p.numGraphs(), 1);
  ASSERT_EQ(p.graphs().size(), 1u);
  const CGraph& back = p.graphs()[0];
  EXPECT_EQ(back.rows(), 2);
  EXPECT_EQ(back.cols(), 3);
  EXPECT_EQ(edgeText(back), "0,1=2.5 1,0=0");
  EXPECT_EQ(back.id().toString(), "task x resource : default");
  EXPECT_EQ(back.attributes().size(), 0);
  EXPECT_TRUE(back.diagonal());  // bimodal
}

TEST(BinaryPair, SizesAreLittleEndian) {
  CScratchDir dir;
  Parser().write(dir.path("big"), graph(255, 300));
  // Offset 17 skips 6 bytes of marker, 8 of date, 2 of label type and 1 of data type. What follows
  // is 2 dimensions, 300 columns as 2C 01 and 255 rows as FF 00.
  EXPECT_EQ(hex(readFile(dir.path("big.##h")).substr(17, 6)), "02 00 2C 01 FF 00");
  Parser p;
  p.read(dir.path("big"), IGraph::ID());
  EXPECT_EQ(p.graphs()[0].rows(), 255);
  EXPECT_EQ(p.graphs()[0].cols(), 300);
  EXPECT_EQ(edgeText(p.graphs()[0]), "");
}

TEST(BinaryPair, CellEncodings) {
  const float inf = std::numeric_limits<float>::infinity();
  // Type 1 cells are signed bytes, type 5 unsigned 16-bit numbers and type 7 floats. Only floats
  // can mark a missing edge: 1e37 itself is still an edge, while larger values, infinity and nan
  // are not. Negative infinity lies below the limit and stays.
  const struct {
    int dataType;
    std::string cells;
    const char* edges;
  } cases[] = {
      {1, Bytes().b(0).b(0x80).b(0xFF).b(0x7F).s, "0,0=0 0,1=-128 1,0=-1 1,1=127"},
      {5, Bytes().s16(0).s16(0xFFFF).s16(300).s16(1).s, "0,0=0 0,1=65535 1,0=300 1,1=1"},
      {7, Bytes().f32(1e37f).f32(0.0f).f32(-1.5f).f32(1e38f).s, "0,0=1e+37 0,1=0 1,0=-1.5"},
      {7, Bytes().f32(inf).f32(std::nanf("")).f32(-inf).f32(2.0f).s, "1,0=-inf 1,1=2"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    Parser p;
    p.read(writePair(dir, "m", dated().b(c.dataType).s16(2).s16(2).s16(2).str("").b(0).b(0).s, c.cells), IGraph::ID());
    ASSERT_EQ(p.graphs().size(), 1u);
    EXPECT_EQ(edgeText(p.graphs()[0]), c.edges) << c.dataType;
  }
}

TEST(BinaryPair, WritesWholeNumberCells) {
  CGraph g = graph(1, 7);
  // Six weights go into seven columns, so the last cell has no edge and shows what whole number
  // types write there, which is 0.
  const float weights[] = {-1.0f, -2.9f, 2.9f, 300.0f, 1e6f, -1e6f};
  for (index_type c = 0; c < 6; ++c) g.setEdge(0, c, CAttrEdge(weights[c]));
  // Fractions are cut towards zero, so -2.9 gives -2, or FE FF. As SMALLINT, 1e6 stops at 32767,
  // or FF 7F, and -1e6 at -32768, or 00 80. BYTE keeps the low byte of those same values, so 300
  // becomes 2C.
  const struct {
    Header::DataType type;
    const char* bytes;
  } cases[] = {
      // Beyond the 16-bit range a weight stands at the nearer end.
      {Parser::SMALLINT, "FF FF FE FF 02 00 2C 01 FF 7F 00 80 00 00"},
      {Parser::BYTE, "FF FE 02 2C FF 00 00"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    // Building the header from g fills in matching sizes; changing the data type alone keeps it
    // acceptable to write.
    Header h(g);
    h.dataType = c.type;
    Parser().write(dir.path("w"), g, h);
    EXPECT_EQ(hex(readFile(dir.path("w.##d"))), c.bytes);
  }
  // Every cell of such a pair is an edge, and the unsigned cells come back
  // as such.
  CScratchDir dir;
  Header h(g);
  h.dataType = Parser::SMALLINT;
  Parser().write(dir.path("w"), g, h);
  Parser p;
  p.read(dir.path("w.##h"), IGraph::ID());
  // Written as FF FF, -1 reads back as 65535, and the -32768 that stood in for -1e6 reads back as
  // 32768.
  EXPECT_EQ(edgeText(p.graphs()[0]), "0,0=65535 0,1=65534 0,2=2 0,3=300 0,4=32767 0,5=32768 0,6=0");
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  // An empty last label shows as a trailing bar, so a|b| means three labels. No labels and one
  // empty label both give an empty text.
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "|" : "") + v[i];
  return out;
}

TEST(BinaryPairHeader, Layouts) {
  // Sizes are stored with columns first, so the 1 and 2 of the first case mean one column and two
  // rows. One flag for each dimension follows the title, and the labels come after all the flags.
  // Fixed-width labels lose their first character and end at a zero byte, while trailing spaces
  // stay: -r1 gives r1 and xcol keeps its padding.
  const struct {
    const char* label;
    std::string bytes;
    int nr, nc, nm;
    Header::LabelType labelType;
    const char* title;
    const char* cols;
    const char* rows;
    const char* matrices;
  } cases[] = {
      {"no marker: fixed 10-byte labels",
       Bytes()
           .b(7)
           .s16(2)
           .s16(1)
           .s16(2)
           .str("t")
           .b(1)
           .b(1)
           .raw("xcol      ")
           .raw("-r1\0\0\0\0\0\0\0"s)
           .raw("-r2\0\0\0\0\0\0\0"s)
           .s,
       2, 1, 1, Header::FIXED10, "t", "col      ", "r1|r2", ""},
      {"label type 5 reads as variable", dated(5).b(7).s16(2).s16(1).s16(1).str("").b(1).b(0).s16(2).raw("ab").s, 1, 1,
       1, Header::VARIABLE, "", "ab", "", ""},
      {"fixed 20 padded with zeros",
       dated(1).b(7).s16(2).s16(1).s16(1).str("").b(0).b(1).raw("-north gate\0\0\0\0\0\0\0\0\0"s).s, 1, 1, 1,
       Header::FIXED20, "", "", "north gate", ""},
      {"third size 0 is one matrix", dated().b(7).s16(3).s16(1).s16(1).s16(0).str("").b(0).b(0).b(0).s, 1, 1, 1,
       Header::VARIABLE, "", "", "", ""},
      {"matrix labels",
       dated().b(7).s16(3).s16(1).s16(1).s16(3).str("").b(0).b(0).b(1).s16(1).raw("a").s16(1).raw("b").s16(0).s, 1, 1,
       3, Header::VARIABLE, "", "", "", "a|b|"},
      {"labels of a fourth dimension are dropped",
       dated()
           .b(7)
           .s16(4)
           .s16(1)
           .s16(1)
           .s16(1)
           .s16(2)
           .str("")
           .b(1)
           .b(0)
           .b(0)
           .b(1)
           .s16(1)
           .raw("c")
           .s16(1)
           .raw("x")
           .s16(1)
           .raw("y")
           .s,
       1, 1, 1, Header::VARIABLE, "", "c", "", ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.bytes);
    graphparse::CBinaryReader reader(in, "test", "h");
    Header h;
    h.read(reader);
    EXPECT_EQ(h.nr, c.nr) << c.label;
    EXPECT_EQ(h.nc, c.nc) << c.label;
    EXPECT_EQ(h.nm, c.nm) << c.label;
    EXPECT_EQ(h.labelType, c.labelType) << c.label;
    EXPECT_EQ(h.strTitle, c.title) << c.label;
    EXPECT_EQ(joined(h.colLabels), c.cols) << c.label;
    EXPECT_EQ(joined(h.rowLabels), c.rows) << c.label;
    EXPECT_EQ(joined(h.matrixLabels), c.matrices) << c.label;
    // Nothing may be left over. A label block passed over at the wrong length, such as the one of
    // the fourth dimension, would show up here.
    EXPECT_EQ(reader.remaining(), 0u) << c.label;
  }
}

TEST(BinaryPair, OneGraphPerMatrix) {
  // Graphs without a matrix label take the name d from the ID given to read. A data type without
  // cells still yields as many graphs as announced, each without edges, so two empty texts join to
  // a single bar.
  const struct {
    const char* label;
    std::string header;
    std::string data;
    const char* names;
    const char* edges;  // of every graph
  } cases[] = {
      {"no matrix labels", dated().b(7).s16(3).s16(1).s16(1).s16(3).str("").b(0).b(0).b(0).s,
       Bytes().f32(1).f32(2).f32(3).s, "d|d|d", "0,0=1|0,0=2|0,0=3"},
      {"matrix labels name the graphs",
       dated().b(7).s16(3).s16(1).s16(1).s16(2).str("").b(0).b(0).b(1).s16(1).raw("a").s16(1).raw("b").s,
       Bytes().f32(1).f32(2).s, "a|b", "0,0=1|0,0=2"},
      {"a data type without cells reads nothing", dated().b(9).s16(3).s16(1).s16(1).s16(2).str("").b(0).b(0).b(0).s, "",
       "d|d", "|"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    Parser p;
    p.read(writePair(dir, "h", c.header, c.data), IGraph::ID(MMNONE, MMNONE, "d"));
    std::vector<std::string> names, cells;
    for (const CGraph& g : p.graphs()) {
      names.push_back(g.name());
      cells.push_back(edgeText(g));
    }
    EXPECT_EQ(joined(names), c.names) << c.label;
    EXPECT_EQ(joined(cells), c.edges) << c.label;
    EXPECT_EQ(p.numGraphs(), static_cast<int>(p.graphs().size())) << c.label;
  }
}

TEST(BinaryPair, FileNames) {
  // The suffix counts in either case, but just at the very end of the name, so a.##d.bak loses
  // only .bak in the last row's base.
  const struct {
    const char* given;
    const char* base;
  } cases[] = {{"net", "net"},     {"net.##h", "net"}, {"net.##H", "net"},
               {"net.##d", "net"}, {"net.##D", "net"}, {"a.##d.bak", "a.##d"}};
  for (const auto& c : cases) EXPECT_EQ(Header::filenameBase(c.given), c.base) << c.given;

  CScratchDir dir;
  // The suffix given in capitals is cut off and the files are written with the lower-case one.
  Parser().write(dir.path("net.##D"), graph(1, 1));
  EXPECT_EQ(readFile(dir.path("net.##d")).size(), 4u);
  for (const char* name : {"net", "net.##h", "net.##d"}) {
    Parser p;
    p.read(dir.path(name), IGraph::ID());
    EXPECT_EQ(p.graphs().size(), 1u) << name;
  }
}

TEST(BinaryPair, RefusesFilesItCannotLayOut) {
  // A sound 2 x 2 header of floats, which calls for 16 bytes of cells; the case using it supplies
  // 12.
  const std::string ok2x2 = dated().b(7).s16(2).s16(2).s16(2).str("").b(0).b(0).s;
  // Sizes are checked against the bytes at hand: 32767 one-byte matrices cannot come from a file
  // of one byte. Rows without columns take no bytes, so the file's length cannot bound them and
  // they have a limit of their own.
  const struct {
    const char* label;
    std::string header;
    std::string data;
    const char* msg;  // followed by " = " and the file's name
    const char* file;
  } cases[] = {
      {"empty header", "", "", "file ends early", "h"},
      {"ends inside the date", Bytes().str("DATE:").s16(0).s, "", "file ends early", "h"},
      {"one dimension", dated().b(7).s16(1).s16(2).str("").b(0).s, "", "fewer than two dimensions (1)", "h"},
      {"negative dimensions", dated().b(7).s16(-3).s, "", "fewer than two dimensions (-3)", "h"},
      {"more dimensions than bytes", dated().b(7).s16(30000).s16(1).s16(1).s, "", "file ends early", "h"},
      {"negative size", dated().b(7).s16(2).s16(2).s16(-1).str("").b(0).b(0).s, "", "negative size", "h"},
      {"text length byte of 128", dated().b(7).s16(2).s16(1).s16(1).b(0x80).raw(std::string(128, 'x')).b(0).b(0).s, "",
       "text longer than 127 bytes", "h"},
      {"label length above 1023",
       dated().b(7).s16(2).s16(1).s16(1).str("").b(1).b(0).s16(1024).raw(std::string(1024, 'x')).s, "",
       "label length out of range (1024)", "h"},
      {"negative label length", dated().b(7).s16(2).s16(1).s16(1).str("").b(1).b(0).s16(-2).s, "",
       "label length out of range (-2)", "h"},
      {"fewer labels than announced", dated().b(7).s16(2).s16(3).s16(1).str("").b(1).b(0).s16(1).raw("a").s, "",
       "file ends early", "h"},
      {"data file too short", ok2x2, Bytes().f32(1).f32(2).f32(3).s, "file holds fewer cells than its header announces",
       "d"},
      {"too many matrices for the data", dated().b(1).s16(3).s16(1).s16(1).s16(32767).str("").b(0).b(0).b(0).s, "x",
       "file holds fewer cells than its header announces", "d"},
      {"empty rows without end", dated().b(1).s16(3).s16(0).s16(32767).s16(32767).str("").b(0).b(0).b(0).s, "",
       "too many rows without columns", "d"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    const std::string base = writePair(dir, "p", c.header, c.data);
    Parser p;
    // The file name at the end of the message tells whether the header or the data was at fault.
    EXPECT_EQ(thrownMessage([&] { p.read(base, IGraph::ID()); }),
              std::string("CGraphParserUcinet::read() - ") + c.msg + " = " + dir.path(std::string("p.##") + c.file))
        << c.label;
  }

  CScratchDir dir;
  Parser p;
  EXPECT_EQ(thrownMessage([&] { p.read(dir.path("none"), IGraph::ID()); }),
            "CGraphParserUcinet::read() - could not open header file = " + dir.path("none.##h"));
  // Only the header file is written here, so the read gets past the header and stops at the
  // missing data file.
  dir.write("half.##h", dated().b(7).s16(3).s16(1).s16(1).s16(4).str("").b(0).b(0).b(0).s);
  EXPECT_EQ(thrownMessage([&] { p.read(dir.path("half"), IGraph::ID()); }),
            "CGraphParserUcinet::read() - could not open data file = " + dir.path("half.##d"));
  EXPECT_EQ(p.numGraphs(), 4);  // the header stays, no graph is read
  EXPECT_TRUE(p.graphs().empty());
}

TEST(BinaryPair, RefusesHeadersThatDoNotDescribeTheGraph) {
  const CGraph g = graph(2, 2);
  // Each change spoils one property of a header that otherwise matches the 2 x 2 graph, so the
  // message can be tied to that property.
  const struct {
    const char* label;
    void (*change)(Header&);
    const char* msg;
  } cases[] = {
      {"four dimensions", [](Header& h) { h.dim = 4; }, "cannot write 4 dimensions"},
      {"one dimension", [](Header& h) { h.dim = 1; }, "cannot write 1 dimensions"},
      {"other size", [](Header& h) { h.nc = 3; }, "header size differs from the graph's"},
      {"several matrices",
       [](Header& h) {
         // The third dimension is set so that the matrix count is what gets refused.
         h.dim = 3;
         h.nm = 2;
       },
       "header announces 2 matrices, one is written"},
      {"matrix labels in two dimensions",
       [](Header& h) {
         // The dimensions stay at the default two, which leaves the matrix labels without a
         // dimension to belong to.
         h.areMatrixLabels = 1;
         h.matrixLabels = {"m"};
       },
       "matrix labels need a third dimension"},
      {"long title", [](Header& h) { h.strTitle = std::string(128, 't'); }, "title longer than 127 characters"},
      {"long label",
       [](Header& h) {
         h.areRowLabels = 1;
         h.rowLabels = {"a", std::string(1024, 'b')};
       },
       "label longer than 1023 characters"},
      {"too few labels",
       [](Header& h) {
         h.areColumnLabels = 1;
         h.colLabels = {"a"};
       },
       "number of column labels differs from the size"},
  };
  for (const auto& c : cases) {
    CScratchDir dir;
    Header h(g);
    c.change(h);
    EXPECT_EQ(thrownMessage([&] { Parser().write(dir.path("w"), g, h); }),
              std::string("CGraphParserUcinet::write() - ") + c.msg)
        << c.label;
    // The checks run before the header file is opened, so a refused write leaves nothing behind
    // under that name.
    EXPECT_FALSE(std::ifstream(dir.path("w.##h")).is_open()) << c.label;
  }

  // Labels the header describes in full are written and read back.
  CScratchDir dir;
  Header h(g);
  h.dim = 3;
  // The longest title accepted is 127 characters and the longest label 1023; the cases above fail
  // with one more.
  h.strTitle = std::string(127, 't');
  h.areRowLabels = h.areColumnLabels = h.areMatrixLabels = 1;
  h.rowLabels = {"north gate", std::string(1023, 'r')};
  h.colLabels = {"c1", "c2"};
  h.matrixLabels = {"m"};
  Parser().write(dir.path("w"), g, h);
  Parser p;
  p.read(dir.path("w"), IGraph::ID());
  // The name comes from the matrix label although the ID passed was empty. Matrix labels are
  // stored after the title and the other labels, so finding m also shows that those were read at
  // their full lengths.
  EXPECT_EQ(p.graphs().at(0).name(), "m");
}

TEST(BinaryPair, ReportsFilesThatCannotBeWritten) {
  CScratchDir dir;
  const CGraph g = graph(1, 1);
  EXPECT_EQ(thrownMessage([&] { Parser().write(dir.path("missing/w"), g); }),
            "CGraphParserUcinet::write() - could not open header file = " + dir.path("missing/w.##h"));

  // A folder standing under the data file's name makes opening it for writing fail, whatever
  // rights the user running the test has.
  ASSERT_EQ(mkdir(dir.path("d.##d").c_str(), 0700), 0);
  EXPECT_EQ(thrownMessage([&] { Parser().write(dir.path("d"), g); }),
            "CGraphParserUcinet::write() - could not open data file = " + dir.path("d.##d"));
  // The header is written before the data file is opened. Its 26 bytes are 6 for the marker, 8 for
  // the date, 2 for the label type, 1 for the data type, 2 for the dimensions, 4 for the sizes, 1
  // for the title and 2 for the flags.
  EXPECT_EQ(readFile(dir.path("d.##h")).size(), 26u);  // the header file stays

  // The link lets the header open normally and fail on writing, which gives a different message
  // from a failed open.
  ASSERT_EQ(symlink("/dev/full", dir.path("full.##h").c_str()), 0);
  EXPECT_EQ(thrownMessage([&] { Parser().write(dir.path("full"), g); }),
            "CGraphParserUcinet::write() - could not write header file = " + dir.path("full.##h"));
}

}  // namespace
