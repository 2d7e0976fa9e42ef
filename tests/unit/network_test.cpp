/*
 * Builds networks in memory and checks how node sets and graphs are added, found, refused and
 * cleared. Node sets are looked up by type alone, while graphs are looked up by row type, column
 * type and name. Adding a graph ties the two together: a missing node set is created from the
 * graph's dimensions, and an existing one must already have the matching size. Error cases compare
 * the whole message and then count what the failed call left behind. Compile-time checks at the
 * top keep the stored types cheap to move.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "expect_throw.h"
#include "netxml2.h"

using namespace kiv;

namespace {

// Shifting a row or growing a vector moves attribute lists, never copies them.
static_assert(std::is_nothrow_move_constructible<CData>::value && std::is_nothrow_move_assignable<CData>::value,
              "CData moves");
// A growing std::vector moves its elements only if their move constructor is noexcept; otherwise
// it copies those that can be copied. A member with a throwing move would therefore bring the
// copies back without any other sign, so these checks stop the build instead.
static_assert(std::is_nothrow_move_constructible<CAttribute>::value &&
                  std::is_nothrow_move_assignable<CAttribute>::value,
              "CAttribute moves");
static_assert(std::is_nothrow_move_constructible<CAttributes>::value &&
                  std::is_nothrow_move_assignable<CAttributes>::value,
              "CAttributes moves");
static_assert(std::is_nothrow_move_constructible<CAttrEdge>::value && std::is_nothrow_move_assignable<CAttrEdge>::value,
              "CAttrEdge moves");
static_assert(std::is_nothrow_move_constructible<CGraph::Edge>::value &&
                  std::is_nothrow_move_assignable<CGraph::Edge>::value,
              "Edge moves");
// Only construction is required of a graph, which is what a vector uses to relocate its elements
// when it grows.
static_assert(std::is_nothrow_move_constructible<CGraph>::value, "CGraph moves");

// The first and last node ids, "first..last".
std::string idRange(const CNodeSet& ns) {
  // An empty set has no node(0) to ask for, so it gives an empty text. A set of one gives the same
  // id twice, as in "R1..R1".
  return ns.size() == 0 ? std::string() : ns.node(0).id() + ".." + ns.node(ns.size() - 1).id();
}

// The id prefix follows the type but is not unique to it: MMP and MMACT both give A, MMR and MMROL
// both give R. An id therefore identifies a node only within its set. The 40000 case shows that a
// node set may be larger than the 32767 limit on graph dimensions.
TEST(Network, AddNodeSetNumbersTheNodes) {
  const struct {
    EMetaMatrix type;
    int n;
    const char* ids;
  } cases[] = {
      {MMP, 3, "A1..A3"}, {MMACT, 2, "A1..A2"}, {MMR, 1, "R1..R1"},         {MMROL, 2, "R1..R2"}, {MMK, 1, "K1..K1"},
      {MMT, 1, "T1..T1"}, {MMO, 1, "O1..O1"},   {MML, 1, "L1..L1"},         {MME, 1, "E1..E1"},   {MMNONE, 1, "N1..N1"},
      {MMK, 0, ""},       {MMALL, 0, ""},       {MMP, 40000, "A1..A40000"},
  };
  for (const auto& c : cases) {
    CNetwork net;
    CNetwork::NodeSetIterator ns = net.addNodeSet(CNodeSet::ID(c.type, "x"), c.n);
    EXPECT_EQ(ns->size(), c.n) << c.ids;
    EXPECT_EQ(ns->name(), "x");
    EXPECT_EQ(idRange(*ns), c.ids);
  }
  // The set is copied out because the temporary network is destroyed at the end of this statement.
  // Positions start at 0 and ids at 1, so position 32767 holds A32768.
  const CNodeSet big = *CNetwork().addNodeSet(CNodeSet::ID(MMP), 40000);
  EXPECT_EQ(big.node(32767).id(), "A32768");
}

TEST(Network, AddNodeSetKeepsAnExistingSet) {
  CNetwork net;
  net.addNodeSet(CNodeSet::ID(MMP, "x"), 3);
  net.addNodeSet(CNodeSet::ID(MMK, "k"), 1);
  // The type is already present, so the new name and size are both ignored and the iterator points
  // to the old set with its 3 nodes.
  CNetwork::NodeSetIterator again = net.addNodeSet(CNodeSet::ID(MMP, "y"), 5);
  EXPECT_EQ(again, net.getNodeSet(CNodeSet::ID(MMP)));
  EXPECT_EQ(again->name(), "x");
  EXPECT_EQ(again->size(), 3);
  EXPECT_EQ(net.nodeSets().size(), 2u);
  // The name in a node set query plays no part in the match, and a type that is absent gives
  // end().
  EXPECT_EQ(net.getNodeSet(CNodeSet::ID(MMK, "anything"))->name(), "k");
  EXPECT_EQ(net.getNodeSet(CNodeSet::ID(MMT)), net.nodeSets().end());
}

TEST(Network, AddNodeSetRefusals) {
  CNetwork net;
  EXPECT_EQ(thrownMessage([&] { net.addNodeSet(CNodeSet::ID(MMP), -1); }), "addNodeSet() - negative size = -1");
  EXPECT_EQ(thrownMessage([&] { net.addNodeSet(CNodeSet::ID(MMPK), 2); }), "mapType() - cannot map type to a string");
  // Both refusals must come before a set is stored, so that a failed call leaves no half-made
  // entry.
  EXPECT_TRUE(net.nodeSets().empty());
}

TEST(Network, AddGraphAddsMissingNodeSets) {
  CNetwork net;
  // Neither set exists yet, so they are created unnamed with 2 and 3 nodes, taken from the row and
  // column counts.
  CNetwork::GraphIterator g = net.addGraph(IGraph::ID(MMP, MMK, ""), 2, 3);
  ASSERT_EQ(net.nodeSets().size(), 2u);
  EXPECT_EQ(idRange(*net.getNodeSet(CNodeSet::ID(MMP))), "A1..A2");
  EXPECT_EQ(idRange(*net.getNodeSet(CNodeSet::ID(MMK))), "K1..K3");
  EXPECT_EQ(net.getNodeSet(CNodeSet::ID(MMK))->name(), "");
  EXPECT_EQ(g->rows(), 2);
  EXPECT_EQ(g->cols(), 3);
  EXPECT_FALSE(g->symmetric());
  EXPECT_TRUE(g->diagonal());

  // One task set serves both sides, so the count goes from 2 to 3. With the same type on rows and
  // columns the diagonal flag starts out false, unlike the two-type graph above.
  g = net.addGraph(IGraph::ID(MMT, MMT, ""), 2, 2);
  EXPECT_EQ(net.nodeSets().size(), 3u);
  EXPECT_FALSE(g->diagonal());
  EXPECT_EQ(net.graphs().size(), 2u);
}

// The setsAfter column records how far a refused call got. A count that is negative or above 32767
// is refused before any set is created, so the negative columns case leaves 0 sets. A mismatch
// with a set's size is found later: for agent x agent with 2 rows and 3 columns, the agent set is
// first created with 2 nodes, then 3 columns fail against it, and 1 set remains. In the last case
// 82496 would wrap to 16960, exactly the size of the existing set.
TEST(Network, AddGraphDimensionErrors) {
  const struct {
    const char* label;
    std::vector<std::pair<EMetaMatrix, int>> sets;  // present before the call
    IGraph::ID id;
    int rows, cols;
    const char* message;
    std::size_t setsAfter;
  } cases[] = {
      {"unimodal, columns differ",
       {},
       IGraph::ID(MMP, MMP, ""),
       2,
       3,
       "Could not add graph agent x agent because it has invalid col dimension = 3",
       1},
      {"rows tested first",
       {{MMT, 2}, {MMK, 3}},
       IGraph::ID(MMT, MMK, "g"),
       5,
       5,
       "Could not add graph task x knowledge : g because it has invalid row dimension = 5",
       2},
      {"columns of an existing set",
       {{MMT, 2}},
       IGraph::ID(MMP, MMT, ""),
       2,
       5,
       "Could not add graph agent x task because it has invalid col dimension = 5",
       2},
      {"negative rows",
       {{MMK, 4}},
       IGraph::ID(MMK, MMK, ""),
       -1,
       4,
       "Could not add graph knowledge x knowledge because it has invalid row dimension = -1",
       1},
      {"negative columns",
       {},
       IGraph::ID(MMK, MMP, ""),
       4,
       -2,
       "Could not add graph knowledge x agent because it has invalid col dimension = -2",
       0},
      {"rows beyond the bound, by their own count",
       {{MMP, 40000}},
       IGraph::ID(MMP, MMK, ""),
       40000,
       1,
       "Could not add graph agent x knowledge because it has invalid row dimension = 40000",
       1},
      {"columns beyond the bound, not wrapped into range",
       {{MMK, 16960}},
       IGraph::ID(MMP, MMK, ""),
       1,
       65536 + 16960,
       "Could not add graph agent x knowledge because it has invalid col dimension = 82496",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CNetwork net;
    for (const auto& set : c.sets) net.addNodeSet(CNodeSet::ID(set.first), set.second);
    EXPECT_EQ(thrownMessage([&] { net.addGraph(c.id, c.rows, c.cols); }), c.message);
    EXPECT_TRUE(net.graphs().empty());
    EXPECT_EQ(net.nodeSets().size(), c.setsAfter);
  }

  // A set beyond 32767 nodes matches no dimension.
  CNetwork net;
  net.addNodeSet(CNodeSet::ID(MMP), 40000);
  // Here 32767 is itself an allowed dimension; the call fails because it differs from the 40000
  // nodes in the set.
  EXPECT_EQ(thrownMessage([&] { net.addGraph(IGraph::ID(MMP, MMP, ""), 32767, 32767); }),
            "Could not add graph agent x agent because it has invalid row dimension = 32767");
}

// An empty name in the query takes the first graph with the two types, so it finds "a" at 0 and
// not "b". A given name must match exactly, including case, and the order of the types counts: MMK
// x MMP does not find MMP x MMK.
TEST(Network, GetGraphMatchesNamesOrAWildcard) {
  CNetwork net;
  net.addGraph(IGraph::ID(MMP, MMK, "a"), 1, 1);
  net.addGraph(IGraph::ID(MMP, MMK, "b"), 1, 1);
  net.addGraph(IGraph::ID(MMP, MMP, ""), 1, 1);
  const CNetwork& ro = net;
  const struct {
    IGraph::ID query;
    int index;  // -1: none
  } cases[] = {
      {IGraph::ID(MMP, MMK, ""), 0},   {IGraph::ID(MMP, MMK, "b"), 1}, {IGraph::ID(MMP, MMK, "c"), -1},
      {IGraph::ID(MMK, MMP, ""), -1},  {IGraph::ID(MMP, MMP, ""), 2},  {IGraph::ID(MMP, MMP, "x"), -1},
      {IGraph::ID(MMP, MMK, "B"), -1},
  };
  for (const auto& c : cases) {
    // A miss returns end(), whose distance from begin() is the number of graphs, here 3. The const
    // and non-const lookups must agree.
    const std::ptrdiff_t expected = c.index < 0 ? static_cast<std::ptrdiff_t>(net.graphs().size()) : c.index;
    EXPECT_EQ(net.getGraph(c.query) - net.graphs().begin(), expected) << c.query.toString();
    EXPECT_EQ(ro.getGraph(c.query) - ro.graphs().begin(), expected) << c.query.toString();
  }
}

TEST(Network, ReAddingAGraphEmptiesItInPlace) {
  CNetwork net;
  net.addGraph(IGraph::ID(MMP, MMK, "a"), 2, 2);
  CNetwork::GraphIterator b = net.addGraph(IGraph::ID(MMP, MMK, "b"), 2, 2);
  b->setEdge(1, 1, CAttrEdge(1.0f));
  b->symmetric(true);

  // The graph keeps its position, but its edges are dropped and the symmetric flag set above goes
  // back to false.
  CNetwork::GraphIterator again = net.addGraph(IGraph::ID(MMP, MMK, "b"), 2, 2);
  EXPECT_EQ(again - net.graphs().begin(), 1);
  EXPECT_EQ(again->beginEdges(1), again->endEdges(1));
  EXPECT_FALSE(again->symmetric());

  // Found through the wildcard, the first graph takes the empty name.
  net.graphs()[0].setEdge(0, 0, CAttrEdge(1.0f));
  // The empty name matches "a" at position 0, so that graph is emptied and renamed and no third
  // one is added.
  CNetwork::GraphIterator first = net.addGraph(IGraph::ID(MMP, MMK, ""), 2, 2);
  EXPECT_EQ(first - net.graphs().begin(), 0);
  EXPECT_EQ(first->name(), "");
  EXPECT_EQ(first->beginEdges(0), first->endEdges(0));
  EXPECT_EQ(net.graphs().size(), 2u);
}

TEST(Network, Clear) {
  CNetwork net;
  net.addGraph(IGraph::ID(MMP, MMK, ""), 2, 3);
  net.clear();
  EXPECT_TRUE(net.graphs().empty());
  EXPECT_TRUE(net.nodeSets().empty());
  // A 1 x 1 graph fits only if the node sets are gone too; leftover sets of 2 and 3 nodes would
  // refuse it.
  net.addGraph(IGraph::ID(MMP, MMK, ""), 1, 1);
  EXPECT_EQ(net.nodeSets().size(), 2u);
}

}  // namespace
