/*
 * Feeds small DL texts to the graph parser and compares what comes out with a one-line text of the
 * graphs or of the error. outcome() writes the text to a scratch file, reads it through a Reader
 * and renders the result, so most tests are tables of label, input and expected text. Tests that
 * hold on to their Reader also look at what it keeps after a read: label lists, the number of
 * graphs, and what a failed read had begun.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expect_throw.h"
#include "files.h"
#include "graphparse.h"
#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

using namespace kiv;

namespace {

class Reader : public CGraphParserDL<CGraph> {
 public:
  using CGraphParserDL<CGraph>::_header;
};

// "rowclass x colclass 'name' RxC: r,c=w ..." for one graph.
std::string describe(const CGraph& g) {
  std::ostringstream out;
  out << g.id().strType();
  // An unnamed graph leaves out the quotes too. Cells are printed counting from 0 although DL
  // counts from 1, so the record 1 2 5 appears as 0,1=5.
  if (!g.name().empty()) out << " '" << g.name() << "'";
  out << " " << shape(g);
  return out.str();
}

// The graphs read from text, joined by " | ", or "error: " and the message.
std::string outcome(Reader& reader, const std::string& text, const IGraph::ID& id = IGraph::ID()) {
  CScratchDir dir;
  std::string path = dir.write("m.dl", text);
  try {
    reader.read(path, id);
  } catch (const kiv_exception& e) {
    return std::string("error: ") + e.what();
  }
  std::string all;
  // No graphs at all give an empty text, which the tables use for input that is ignored without an
  // error.
  for (const CGraph& g : reader.graphs()) all += (all.empty() ? "" : " | ") + describe(g);
  return all;
}

std::string outcome(const std::string& text) {
  Reader reader;
  return outcome(reader, text);
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  // The brackets tell one empty label, [], from an empty list, which gives no text.
  for (const std::string& x : v) s += (s.empty() ? "" : ",") + ("[" + x + "]");
  return s;
}

struct Case {
  const char* label;
  const char* text;
  const char* outcome;
};

void expectOutcomes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(outcome(c.text), c.outcome);
  }
}

// Graphs read and the label lists that the header holds afterwards.
struct LabelCase {
  const char* label;
  const char* text;
  const char* graphs;
  const char* rows;
  const char* cols;
  const char* matrices;
};

void expectLabels(const std::vector<LabelCase>& cases) {
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Named here rather than made inside outcome(), because the labels are read from it after the
    // parse.
    Reader reader;
    EXPECT_EQ(outcome(reader, c.text), c.graphs);
    EXPECT_EQ(joined(reader._header.rowLabels), c.rows);
    EXPECT_EQ(joined(reader._header.colLabels), c.cols);
    EXPECT_EQ(joined(reader.matrixLabels()), c.matrices);
  }
}

// A text that lacks dl or data: yields no graphs and no error, but a malformed item is an error
// even if data: never comes, as in dl format xyz. n sets rows and columns at once and later counts
// override it, so n 3 nc 1 gives 3x1. Zero sizes pass only when both are stated and nothing
// follows data:.
TEST(DLReader, HeaderAndFrame) {
  // Header words are taken as they come, even after a percent sign: in "comment with n in it" the
  // n takes "in" as its count, so the earlier size 2 is lost. alpha and recodena swallow the token
  // after them, which is why the n and data: there have no effect.
  expectOutcomes({
      {"empty file", "", ""},
      {"no dl token", "row type agent", ""},
      {"no data:", "dl n 2 format fm", ""},
      {"count at the end", "dl n", ""},
      {"upper-case keywords", "DL N=2 FORMAT=FM DATA: 1 0 0 1", "none x none 2x2: 0,0=1 1,1=1"},
      {"any separator", "dl;n=2,format fm\ndata:\t1 0\r\n0 1", "none x none 2x2: 0,0=1 1,1=1"},
      {"classes in any case", "|| ROW TYPE Agent col type KNOWLEDGE\ndl n 1 data: 3", "agent x knowledge 1x1: 0,0=3"},
      {"column type", "column type task dl n 1 data: 3", "none x task 1x1: 0,0=3"},
      {"ignored tokens", "dl title = network n 1 data: 4", "none x none 1x1: 0,0=4"},
      {"alpha and recodena skip one", "dl alpha n recodena data: n 1 data: 4", "none x none 1x1: 0,0=4"},
      {"leading integer count", "dl n 1abc data: 5", "none x none 1x1: 0,0=5"},
      {"last count wins", "dl n 3 nc 1 data: 1 2 3", "none x none 3x1: 0,0=1 1,0=2 2,0=3"},
      {"count on the next line", "dl nr 1 n\n2 nm\n1 data: 1 0 0 1", "none x none 2x2: 0,0=1 1,1=1"},
      {"title before dl", "title dl", "error: unrecognized token in the extended header = title"},
      {"row without type", "row kind agent dl", "error: unrecognized token after row = kind"},
      {"col without type", "col x", "error: unrecognized token after column = x"},
      {"not a class word", "row type skill dl", "error: mapType() - could not map type = skill"},
      {"class item after dl", "dl row type agent", "error: number of rows not specified before labels"},
      {"class item after n", "dl n 2 row type agent", "error: 'row' followed by invalid token = type"},
      {"labels: before n", "dl labels: a", "error: dl file must set rows and cols before specifying labels"},
      {"labels not embedded", "dl n 1 labels x", "error: 'labels' followed by invalid token = x"},
      {"row labels not embedded", "dl n 1 row labels x", "error: 'row labels' followed by invalid token = x"},
      {"col before nc", "dl nr 1 col labels: a", "error: number of cols not specified before labels"},
      {"col labels not embedded", "dl n 1 column labels x", "error: 'col labels' followed by invalid token = x"},
      {"col then junk", "dl n 1 col x", "error: 'col' followed by invalid token = x"},
      {"matrix labels with nm 0", "dl n 1 nm 0 matrix labels: a",
       "error: number of matrices not specified before labels"},
      {"level then junk", "dl n 1 level x", "error: 'matrix' followed by invalid token = x"},
      {"diagonal then junk", "dl diagonal maybe", "error: 'diagonal' followed by invalid token = maybe"},
      {"unknown format", "dl format xyz", "error: invalid format token = xyz"},
      {"format at the end", "dl format", "error: invalid format token = "},
      {"label due at the end", "dl n 2 labels: a", "error: could not read a label"},
      {"quote open at the end", "dl n 1 labels: \"a b", "error: no matching end quotation mark for label"},
      {"rows only", "dl nr 2 data:", "error: rows or columns not specified"},
      {"stated zero sizes", "dl n 0 data:", "none x none 0x0:"},
      {"the writer's empty graph", "dl\nformat = edgelist2\nnr=0, nc=0, nm=1\ndata:\n", "none x none 0x0:"},
      {"zero columns, no data", "dl nr 2 nc 0 data:\n\n\n", "none x none 2x0:"},
      {"columns never stated", "dl nr 0 data:", "error: rows or columns not specified"},
      {"zero count with data", "dl n 0 data: 1", "error: rows or columns not specified"},
      {"count without digits with data", "dl n abc data: 1", "error: rows or columns not specified"},
      {"count reset by a comment", "dl n 2 % comment with n in it\ndata:\n1 0\n0 1",
       "error: rows or columns not specified"},
      {"zero rows, a list record", "dl nr 0 nc 2 format el2 data:\n\n1 2 1", "error: rows or columns not specified"},
      {"zero columns, even an end marker", "dl nr 2 nc 0 format bm data: ||", "error: rows or columns not specified"},
  });
}

// 4294967297 is 2 to the 32nd plus 1 and would wrap to a harmless-looking 1, so it must be
// reported as 2147483647 instead. The bound on matrices depends on the rows they make together:
// 524289 matrices of 2 rows make 1048578 and are refused, and a matrix without rows counts as
// having one.
TEST(DLReader, CountsAreCheckedBeforeUse) {
  expectOutcomes({
      {"largest dimension", "dl n 32767 data:", "none x none 32767x32767:"},
      {"rows above 32767", "dl n 40000 data:", "error: number of rows out of range = 40000"},
      {"negative rows", "dl nr -1 nc 2 data:", "error: number of rows out of range = -1"},
      {"columns saturate, not wrap",
       "dl nr 1 nc 4294967297 data:", "error: number of columns out of range = 2147483647"},
      {"negative matrices", "dl n 2 nm -1 data:", "error: number of matrices out of range = -1"},
      {"matrices too many for the rows",
       "dl n 32767 nm 100 format el1 data:", "error: number of matrices out of range = 100"},
      {"label count too large", "dl n 40000 labels: a", "error: number of labels out of range = 40000"},
      {"negative label count", "dl nr -2 nc 1 row labels: a", "error: number of labels out of range = -2"},
      {"matrix label count too large", "dl n 1 nm 1048577 matrix labels: a",
       "error: number of labels out of range = 1048577"},
      {"matrices too many for two rows", "dl n 2 nm 524289 data:", "error: number of matrices out of range = 524289"},
      {"matrices without rows count a row",
       "dl n 0 nm 1048577 data:", "error: number of matrices out of range = 1048577"},
  });
}

TEST(DLReader, MatricesAreBoundOnlyByTheRowsTheyMake) {
  CScratchDir dir;
  Reader reader;
  // 40000 matrices of one row make just 40000 rows, so they pass. The single record goes to the
  // first matrix; the others must exist all the same, without cells.
  reader.read(dir.write("m.dl", "dl n 1 nm 40000 format el1 data:\n1 1 2"), IGraph::ID());
  ASSERT_EQ(reader.numGraphs(), 40000);
  EXPECT_EQ(shape(reader.graphs()[0]), "1x1: 0,0=2");
  EXPECT_EQ(shape(reader.graphs()[39999]), "1x1:");
}

// Most inputs have no data:, so no graphs appear while the header still holds the labels. Inside
// quotes a run of white space becomes one space, and characters touching the quotes are dropped:
// x"a, tab, b"y gives a b. In the embedded full matrix, column labels come before each matrix and
// are appended again, whereas row labels are read only with the first.
TEST(DLReader, Labels) {
  expectLabels({
      {"labels: names both", "dl n 3 labels: a b c", "", "[a],[b],[c]", "[a],[b],[c]", ""},
      {"quoted labels", "dl n 2 row labels: \"north gate\" x\"a\tb\"y col labels: \"north  \t gate\" \"\"", "",
       "[north gate],[a b]", "[north gate],[]", ""},
      {"blocks append", "dl n 1 labels: a row labels: b", "", "[a],[b]", "[a]", ""},
      {"one matrix label without nm", "dl n 1 matrix labels: m1 x", "", "", "", "[m1]"},
      {"labels case-sensitive", "dl n 2 labels: Node node", "", "[Node],[node]", "[Node],[node]", ""},
      {"embedded in a full matrix", "dl n 2 nm 2 labels embedded data: x y a 1 0 b 0 1 x y 2 0 0 2",
       "none x none 2x2: 0,0=1 1,1=1 | none x none 2x2: 0,0=2 1,1=2", "[a],[b]", "[x],[y],[x],[y]", ""},
  });
}

TEST(DLReader, GraphsTakeTheDefaultIdentityWhereTheFileNamesNone) {
  Reader reader;
  const IGraph::ID fallback(MMP, MMT, "dflt");
  // A row type of none falls back to the default's agent, while the stated role stays. The labels
  // are read while nm is 2, so the third matrix has none; it takes the default name just as the
  // empty label does.
  EXPECT_EQ(
      outcome(reader, "row type none col type role dl n 1 nm 2 matrix labels: g1 \"\" nm 3 data: 1 2 3", fallback),
      "agent x role 'g1' 1x1: 0,0=1 | agent x role 'dflt' 1x1: 0,0=2 | agent x role 'dflt' 1x1: 0,0=3");
  EXPECT_TRUE(reader.graphs()[0].diagonal());
  // Without a diagonal the two values fill 0,1 and 1,0. The same reader serves again, so its
  // diagonal setting must change with the file.
  EXPECT_EQ(outcome(reader, "dl n 2 diagonal absent data: 1 2", fallback), "agent x task 'dflt' 2x2: 0,1=1 1,0=2");
  EXPECT_FALSE(reader.graphs()[0].diagonal());
}

TEST(DLReader, EachReadStartsAfresh) {
  Reader reader;
  EXPECT_EQ(outcome(reader, "dl n 1 nm 2 matrix labels: a b data: 1 2"),
            "none x none 'a' 1x1: 0,0=1 | none x none 'b' 1x1: 0,0=2");
  // This text has no data:, so whatever is found afterwards would be left over from the read
  // before.
  EXPECT_EQ(outcome(reader, "dl n 1"), "");
  EXPECT_EQ(reader.numGraphs(), 0);
  EXPECT_TRUE(reader.matrixLabels().empty());

  // An error keeps what was begun: here the second matrix's column labels are due.
  EXPECT_EQ(outcome(reader, "dl n 1 nm 2 col labels embedded data: x 1"), "error: could not read a label");
  // Both graphs exist before the data is read, and the first has already got its value when the
  // second lacks its label.
  ASSERT_EQ(reader.numGraphs(), 2);
  EXPECT_EQ(describe(reader.graphs()[0]), "none x none 1x1: 0,0=1");

  // Called directly, because outcome() writes the file before it reads it.
  EXPECT_EQ(thrownMessage([&] { reader.read("/nonexistent/m.dl", IGraph::ID()); }),
            "could not open file /nonexistent/m.dl");
}

// In full matrices a token that is no whole number still uses up its cell: 0 1.5 abc 2 leaves 1,0
// unset and puts 2 at 1,1. Without a diagonal a 3x3 matrix takes six values, so the seventh opens
// the next graph at 0,1. Half matrices are read row by row and mirrored: the lower half 1 2 3 sets
// 1,0, 2,0 and 2,1 and their opposites.
TEST(DLReader, MatrixLayouts) {
  // Block items apply in order, so a later d 0 x 5 overwrites a range's 3 on the diagonal. d 1
  // means the cells one column right of the main diagonal; a diagonal wholly outside sets nothing,
  // but a row or column outside is an error. The cell limit counts repeats: 1449 x 1449 is
  // 2099601, and twice that, 4199202, exceeds 4194304.
  expectOutcomes({
      {"full matrix", "dl n 2 data: 0 1.5 abc 2", "none x none 2x2: 0,1=1.5 1,1=2"},
      {"only whole non-zero numbers", "dl nr 1 nc 7 data: 0 0.0 -0 0e5 3x abc -2.5", "none x none 1x7: 0,6=-2.5"},
      {"beyond the float range", "dl nr 1 nc 3 data: 1e39 -1e39 nan", "none x none 1x3: 0,0=inf 0,1=-inf 0,2=nan"},
      {"matrices follow one another", "dl n 2 nm 2 data: 1 0 0 2\n3\n0\n0\n4",
       "none x none 2x2: 0,0=1 1,1=2 | none x none 2x2: 0,0=3 1,1=4"},
      {"full without diagonal", "dl n 3 nm 2 diagonal absent data: 1 2 3 4 5 6 7",
       "none x none 3x3: 0,1=1 0,2=2 1,0=3 1,2=4 2,0=5 2,1=6 | none x none 3x3: 0,1=7"},
      {"full, input ends early", "dl n 2 nm 3 data: 1 0 0",
       "none x none 2x2: 0,0=1 | none x none 2x2: | none x none 2x2:"},
      {"full, row label due after the end", "dl n 2 row labels embedded data: a 1 0", "error: could not read a label"},
      {"lower half without diagonal", "dl n 3 format lh diagonal absent data: 1 2 3",
       "none x none 3x3: 0,1=1 0,2=2 1,0=1 1,2=3 2,0=2 2,1=3"},
      {"upper half", "dl n 3 format uh data: 1 2 3 4 5 6",
       "none x none 3x3: 0,0=1 0,1=2 0,2=3 1,0=2 1,1=4 1,2=5 2,0=3 2,1=5 2,2=6"},
      {"half, labels in every matrix", "dl n 2 nm 2 format lh labels embedded data: x y a 1 b 0 2 x y a 3 b 0 0",
       "none x none 2x2: 0,0=1 1,1=2 | none x none 2x2: 0,0=3"},
      {"half, not square", "dl nr 2 nc 3 format uh data: 1",
       "error: half matrix needs as many rows as columns = 2 x 3"},
      {"block ranges and diagonal", "dl n 3 format bm data: r 1 to 2 c 1 to 2 value 3 d 0 x 5",
       "none x none 3x3: 0,0=5 0,1=3 1,0=3 1,1=5 2,2=5"},
      {"block diagonals off the main", "dl n 3 format bm data: d 1 x 1 d -1 x 2 d 5 x 9",
       "none x none 3x3: 0,1=1 1,0=2 1,2=1 2,1=2"},
      {"block lists", "dl n 3 format bm data: r 1 3 c 2 3 VALUE 2", "none x none 3x3: 0,1=2 0,2=2 2,1=2 2,2=2"},
      {"block all", "dl nr 1 nc 2 nm 3 format bm data: r all x all y 1", "none x none 1x2: 0,0=1 0,1=1"},
      {"block skips other tokens", "dl n 2 format bm data: R 1 to 1 c 1 to 1 value 9 x r 2 to 2 c 2 to 2 value 4",
       "none x none 2x2: 1,1=4"},
      {"block ends at ||", "dl n 2 format bm data: d 0 x 1 || d 1 x 2", "none x none 2x2: 0,0=1 1,1=1"},
      {"block item cut off", "dl n 2 format bm data: d 0 x 1 r all c all", "none x none 2x2: 0,0=1 1,1=1"},
      {"block zero value sets nothing", "dl n 2 format bm data: r all c all value 0", "none x none 2x2:"},
      {"block row outside", "dl n 2 format bm data: r 1 to 3 c all value 1", "error: row number out of range = 3"},
      {"block column outside", "dl n 2 format bm data: r 1 c 0 value 1", "error: column number out of range = 0"},
      {"block row list junk", "dl n 2 format bm data: r 1 x c 1 value 1", "error: row number out of range = x"},
      {"block asks for too many cells", "dl n 2049 format bm data: r all c all value 1",
       "error: block matrix sets more than 4194304 cells = 4198401"},
      {"block cells count with repeats", "dl n 1449 format bm data: r all c all value 1 r all c all value 2",
       "error: block matrix sets more than 4194304 cells = 4199202"},
  });
}

// A node list's line holds a row and then its columns; it makes one graph whatever nm says. In
// edge lists row and column may stand on separate lines, but the value counts only on the column's
// line, and an edge without one sets no cell. A repeated edge replaces the earlier value. 65537
// would wrap to 1 in 16 bits, so it must be refused as it stands.
TEST(DLReader, ListLayouts) {
  expectOutcomes({
      {"node list", "dl n 3 format nl1 data:\n1 2 3\n3\n", "none x none 3x3: 0,1=1 0,2=1"},
      {"node list ends only at ||", "dl n 2 format nl1 data:\n1 2\n||\n2 1", "none x none 2x2: 0,1=1"},
      {"node list makes one graph", "dl n 2 nm 3 format nl2 data:\n2 1 2", "none x none 2x2: 1,0=1 1,1=1"},
      {"edge list", "dl n 2 format el1 data:\n1 2 0.5\n1 2 4\n2 1 3 extra\n2 2\n2 2 0\n",
       "none x none 2x2: 0,1=4 1,0=3"},
      {"edge split over lines", "dl n 2 format el1 data:\n1\n2 5\n", "none x none 2x2: 0,1=5"},
      {"value only on the column's line", "dl n 2 format el1 data:\n1\n2\n2 1 3", "none x none 2x2: 1,0=3"},
      {"markers end matrices", "dl n 2 nm 3 format el2 matrix labels: a b c data:\n1 2 1\n|\n2 1 2\n# x\n1 1 3",
       "none x none 'a' 2x2: 0,1=1 | none x none 'b' 2x2: 1,0=2 | none x none 'c' 2x2: 0,0=3"},
      {"matrices left without lines", "dl n 2 nm 3 format el1 data:\n1 2 1\n||\n2 1 2",
       "none x none 2x2: 0,1=1 | none x none 2x2: 1,0=2 | none x none 2x2:"},
      {"input ends after a row node", "dl n 2 nm 2 format el1 data:\n1", "none x none 2x2: | none x none 2x2:"},
      {"node number outside", "dl n 2 format nl1 data:\n1 3", "error: column number out of range = 3"},
      {"row number zero", "dl n 2 format el2 data:\nx 1 1", "error: row number out of range = x"},
      {"number does not wrap into range", "dl n 2 format el1 data:\n65537 1 1",
       "error: row number out of range = 65537"},
  });
}

// New labels get places in order of first appearance, after those from the header. The one-mode
// formats nl1 and el1 share one numbering between rows and columns, so a b c followed by b c gives
// 0,1, 0,2 and 1,2; nl2 and el2 number the two sides apart. With only row labels embedded, columns
// stay numbers: b 3 1 sets 0,2.
TEST(DLReader, EmbeddedLabelsInLists) {
  expectLabels({
      {"one-mode", "dl n 3 format nl1 labels embedded data:\na b c\nb c", "none x none 3x3: 0,1=1 0,2=1 1,2=1",
       "[a],[b],[c]", "[a],[b],[c]", ""},
      {"two-mode", "dl nr 2 nc 2 format nl2 labels embedded data:\na x y\nb x", "none x none 2x2: 0,0=1 0,1=1 1,0=1",
       "[a],[b]", "[x],[y]", ""},
      {"header labels keep their places", "dl n 3 format nl1 labels: p q r labels embedded data:\nq r",
       "none x none 3x3: 1,2=1", "[p],[q],[r]", "[p],[q],[r]", ""},
      {"markers are labels in node lists", "dl n 2 format nl1 labels embedded data:\n| #\n# |\n||\na b",
       "none x none 2x2: 0,1=1 1,0=1", "[|],[#]", "[|],[#]", ""},
      {"letter case counts", "dl n 2 format el1 labels embedded data:\nNode node 2", "none x none 2x2: 0,1=2",
       "[Node],[node]", "[Node],[node]", ""},
      {"only the row labels embedded", "dl nr 2 nc 3 format el2 row labels embedded data:\nb 3 1\na 1 2",
       "none x none 2x3: 0,2=1 1,0=2", "[b],[a]", "", ""},
      {"label entered without an edge", "dl n 2 format el1 labels embedded data:\na\nb 0",
       "none x none 2x2:", "[a],[b]", "[a],[b]", ""},
  });
  // The stated size is fixed: with n 1, a takes the only place, and b is an error instead of
  // enlarging the matrix.
  expectOutcomes({
      {"more labels than columns", "dl n 1 format nl1 labels embedded data:\na b",
       "error: column label beyond the number of columns = b"},
      {"more labels than rows", "dl nr 1 nc 2 format el2 labels embedded data:\na x 1\nb x 1",
       "error: row label beyond the number of rows = b"},
  });
}

}  // namespace
