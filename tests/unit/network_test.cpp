#include "netxml2.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

using namespace kiv;

namespace {

// Shifting a row or growing a vector moves attribute lists, never copies them.
static_assert(std::is_nothrow_move_constructible<CData>::value && std::is_nothrow_move_assignable<CData>::value,
              "CData moves");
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
static_assert(std::is_nothrow_move_constructible<CGraph>::value, "CGraph moves");

template <class F>
std::string thrownMessage(F f) {
  try {
    f();
  } catch (const kiv_exception& e) {
    return e.what();
  }
  ADD_FAILURE() << "no kiv_exception thrown";
  return std::string();
}

std::string nodeIds(const CNodeSet& ns) {
  std::string ids;
  for (const CNode& n : ns) ids += n.id() + " ";
  return ids;
}

TEST(Network, AddGraphAddsMissingNodeSets) {
  CNetwork net;
  CNetwork::GraphIterator g = net.addGraph(IGraph::ID(MMP, MMK, ""), 2, 3);
  ASSERT_EQ(net.nodeSets().size(), 2u);
  EXPECT_EQ(nodeIds(*net.getNodeSet(CNodeSet::ID(MMP))), "A1 A2 ");
  EXPECT_EQ(nodeIds(*net.getNodeSet(CNodeSet::ID(MMK))), "K1 K2 K3 ");
  EXPECT_EQ(net.getNodeSet(CNodeSet::ID(MMK))->name(), "");
  EXPECT_EQ(g->rows(), 2);
  EXPECT_EQ(g->cols(), 3);
  EXPECT_FALSE(g->symmetric());
  EXPECT_TRUE(g->diagonal());
  EXPECT_EQ(g->beginEdges(1), g->endEdges(1));

  g = net.addGraph(IGraph::ID(MMT, MMT, ""), 2, 2);
  EXPECT_EQ(net.nodeSets().size(), 3u);
  EXPECT_FALSE(g->diagonal());
}

}  // namespace
