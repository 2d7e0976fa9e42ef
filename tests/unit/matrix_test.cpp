/*
 * Fills small sparse matrices and compares what they hold with expected text or values. The row
 * helper walks the stored edges in iterator order, so a single string comparison covers order,
 * columns and values together. The cases run from writing and overwriting edges, through lookup,
 * to resizing, copying and refused dimensions, and end with the edge payload on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_throw.h"
#include "netxml2.h"

namespace {

typedef SparseMatrixT<CAttrEdge> Matrix;

// Row ego as "column:value" pairs.
std::string row(const Matrix& m, index_type ego) {
  std::string s;
  for (Matrix::const_iterator it = m.beginEdges(ego); it != m.endEdges(ego); ++it)
    s += kiv::util::toString(it->alter()) + ":" + kiv::util::toString(static_cast<double>(it->data())) + " ";
  return s;
}

// Each payload is the position of its setEdge call, so the text shows which write landed where.
// Columns {5, 9, 0, 7} carry 0, 1, 2, 3 and read back as 0:2, 5:0, 7:3, 9:1. In {4, 2, 4, 2} the
// later writes win, leaving 2:3 and 4:2.
TEST(SparseMatrix, RowsStayInColumnOrder) {
  const struct {
    const char* label;
    std::vector<index_type> columns;
    const char* row;
  } cases[] = {
      {"ascending", {0, 1, 2}, "0:0.0000 1:1.0000 2:2.0000 "},
      {"descending", {2, 1, 0}, "0:2.0000 1:1.0000 2:0.0000 "},
      {"middle last", {3, 1, 2}, "1:1.0000 2:2.0000 3:0.0000 "},
      {"front after back", {5, 9, 0, 7}, "0:2.0000 5:0.0000 7:3.0000 9:1.0000 "},
      {"overwrites", {4, 2, 4, 2}, "2:3.0000 4:2.0000 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Matrix m;
    m.resize(2, 10);
    for (std::size_t i = 0; i < c.columns.size(); ++i) m.setEdge(0, c.columns[i], CAttrEdge(static_cast<float>(i)));
    EXPECT_EQ(row(m, 0), c.row);
    EXPECT_EQ(row(m, 1), "");
  }
}

TEST(SparseMatrix, OverwriteReplacesThePayloadWhole) {
  Matrix m;
  m.resize(1, 3);
  CAttrEdge first(1.0f);
  first.attr().add("a", CData(1));
  first.attr().add("b", CData(2));
  m.setEdge(0, 2, first);
  CAttrEdge second(5.0f);
  second.attr().add("c", CData(3));
  // Writing to an occupied cell returns an iterator to the entry now stored there. Attribute lists
  // are not merged: a and b go with the old payload and only c remains.
  Matrix::iterator it = m.addEdge(0, 2, second);
  EXPECT_EQ(static_cast<float>(it->data()), 5.0f);
  EXPECT_EQ(row(m, 0), "2:5.0000 ");
  ASSERT_EQ(it->data().attr().size(), 1);
  EXPECT_EQ(it->data().attr().begin()->name(), "c");
  EXPECT_EQ(first.attr().size(), 2);  // the caller's payload stays its own
}

TEST(SparseMatrix, IsEdge) {
  Matrix m;
  m.resize(2, 6);
  m.setEdge(0, 1, CAttrEdge(1.5f));
  m.setEdge(0, 4, CAttrEdge(2.5f));
  Matrix::const_iterator it;
  // A miss sets the iterator to the end of the row asked for, also when that row is empty, as row
  // 1 is here.
  EXPECT_FALSE(m.isEdge(0, 5, it));
  EXPECT_EQ(it, m.endEdges(0));
  EXPECT_FALSE(m.isEdge(1, 1, it));
  EXPECT_EQ(it, static_cast<const Matrix&>(m).endEdges(1));
  ASSERT_TRUE(m.isEdge(0, 4, it));
  EXPECT_EQ(it->alter(), 4);
  EXPECT_EQ(static_cast<float>(it->data()), 2.5f);

  // Nothing mirrors entries, whatever the flag says.
  m.symmetric(true);
  m.setEdge(1, 0, CAttrEdge(1.0f));
  EXPECT_FALSE(m.isEdge(0, 0, it));
}

TEST(SparseMatrix, ResizeEmptiesAndCopiesCarryFlags) {
  Matrix m;
  EXPECT_EQ(m.rows(), 0);
  EXPECT_EQ(m.cols(), 0);
  EXPECT_FALSE(m.symmetric());
  EXPECT_TRUE(m.diagonal());

  m.resize(3, 4);
  EXPECT_EQ(m.rows(), 3);
  EXPECT_EQ(m.cols(), 4);
  m.setEdge(2, 3, CAttrEdge(1.0f));
  m.symmetric(true);
  m.diagonal(false);
  // The copy has to own its edges and flags, because the resize that follows empties m even though
  // its dimensions stay the same.
  const Matrix copy = m;
  m.resize(3, 4);
  EXPECT_EQ(row(m, 2), "");
  EXPECT_EQ(m.rows(), 3);
  EXPECT_EQ(row(copy, 2), "3:1.0000 ");
  EXPECT_TRUE(copy.symmetric());
  EXPECT_FALSE(copy.diagonal());

  m.setEdge(0, 0, CAttrEdge(1.0f));
  m.clearEdges();
  EXPECT_EQ(row(m, 0), "");
  EXPECT_EQ(m.cols(), 4);

  // The bound applies to the full int: 82496 cut to 16 bits would be 16960, an acceptable size. A
  // refused call leaves the three rows in place.
  const struct {
    int r, c;
    const char* message;
  } refused[] = {
      {-1, 2, "SparseMatrixT::resize() - negative dimension = -1"},
      {2, -5, "SparseMatrixT::resize() - negative dimension = -5"},
      {32768, 2, "SparseMatrixT::resize() - dimension above 32767 = 32768"},
      {2, 65536 + 16960, "SparseMatrixT::resize() - dimension above 32767 = 82496"},
  };
  for (const auto& c : refused) EXPECT_EQ(thrownMessage([&] { m.resize(c.r, c.c); }), c.message);
  EXPECT_EQ(m.rows(), 3);
}

TEST(CAttrEdge, ValueAndAttributes) {
  EXPECT_EQ(static_cast<float>(CAttrEdge()), 0.0f);
  const CAttrEdge e(2.5f);
  EXPECT_EQ(static_cast<float>(e), 2.5f);
  EXPECT_EQ(e.attr().size(), 0);

  CAttrEdge source(1.0f);
  source.attr().add("k", CData("v"));
  const CAttrEdge& readOnly = source;
  CAttributes copy = readOnly.attr();  // a copy, not a view
  copy.add("other", CData(1));
  EXPECT_EQ(source.attr().size(), 1);
}

}  // namespace
