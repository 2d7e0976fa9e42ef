/*
 * Covers the identity of a graph, as a pair of node classes plus a name, and the independence of
 * copied graphs. The identity tests go from the texts of an ID to the node sets and modality a
 * CGraph derives from it. The copy test changes the copies and then looks at the source again.
 */
#include <gtest/gtest.h>

#include <string>

#include "expect_throw.h"
#include "netxml2.h"

using namespace kiv;

namespace {

TEST(GraphID, Texts) {
  const struct {
    IGraph::ID id;
    const char* strType;
    const char* text;
  } cases[] = {
      {IGraph::ID(), "none x none", "none x none"},
      {IGraph::ID(MMP, MMT, "x"), "agent x task", "agent x task : x"},
      {IGraph::ID(MMP, MMT, ""), "agent x task", "agent x task"},
      {IGraph::ID(MMROL, MMO, "works for"), "role x organization", "role x organization : works for"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.id.strType(), c.strType);
    EXPECT_EQ(c.id.toString(), c.text);
  }

  // MMPK has no word, so building the ID succeeds and just the calls that need the text throw.
  const IGraph::ID pair(MMPK, MMK, "g");
  EXPECT_EQ(pair.rowType(), MMPK);  // stored unchecked
  EXPECT_EQ(thrownMessage([&] { pair.strType(); }), "mapType() - cannot map type to a string");
  EXPECT_EQ(thrownMessage([&] { pair.toString(); }), "mapType() - cannot map type to a string");
}

TEST(CGraph, IdentityAndModality) {
  CGraph g;
  EXPECT_EQ(g.rows(), 0);
  EXPECT_EQ(g.cols(), 0);
  EXPECT_EQ(g.id().toString(), "none x none");
  EXPECT_EQ(g.attributes().size(), 0);
  // Both classes are none and therefore equal, which counts as unimodal.
  EXPECT_TRUE(g.unimodal());

  g.id(IGraph::ID(MMP, MMT, "a"));
  EXPECT_TRUE(g.bimodal());
  EXPECT_EQ(g.rowNodeSet().type(), MMP);
  EXPECT_EQ(g.colNodeSet().type(), MMT);
  EXPECT_EQ(g.colNodeSet().name(), "");
  EXPECT_TRUE(CNodeSet(CNodeSet::ID(MMT, "Task")) == g.colNodeSet());

  g.name("b");
  EXPECT_EQ(g.id().name(), "b");
  EXPECT_EQ(g.id().strType(), "agent x task");
}

TEST(CGraph, CopiesAreDeep) {
  CGraph g;
  g.id(IGraph::ID(MMP, MMP, "x"));
  g.resize(2, 2);
  CAttrEdge e(1.0f);
  e.attr().add("edgeType", CData("knows"));
  g.setEdge(0, 1, e);

  CGraph copy = g;
  CGraph assigned;
  // The target starts with an edge at 0,0 that g lacks, so the last check can tell a replaced edge
  // set from a merged one.
  assigned.resize(2, 2);
  assigned.setEdge(0, 0, CAttrEdge(3.0f));
  assigned = g;
  // One change adds an edge and the other alters an attribute in place. The second would reach g
  // if copies shared their attribute data.
  for (CGraph* other : {&copy, &assigned}) {
    EXPECT_EQ(other->id().toString(), "agent x agent : x");
    other->setEdge(1, 0, CAttrEdge(2.0f));
    other->beginEdges(0)->data().attr().begin()->data().set(std::string("likes"), 0);
  }
  CGraph::const_iterator it;
  EXPECT_FALSE(g.isEdge(1, 0, it));
  ASSERT_TRUE(g.isEdge(0, 1, it));
  EXPECT_EQ(it->data().attr().begin()->data().toString(0), "knows");
  EXPECT_FALSE(assigned.isEdge(0, 0, it));
}

}  // namespace
