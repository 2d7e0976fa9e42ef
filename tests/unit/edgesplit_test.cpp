/*
 * Feeds hand-made edge rows to a CEdgeSplit and compares the network's graphs, as text, with the
 * expected edges. Each run builds a fresh network, registers pairs of source and target type
 * together with the index of the graph they load, places the rows one by one, and then reads the
 * graphs from the same network object. The pairs are registered before the first row is placed.
 * Rows are matched by type names first and by node names after that, and where rows meet in one
 * cell the order of pairs and of rows decides.
 */
#include "dump/edgesplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphtext.h"

using namespace torvex::dump;

namespace {

// Agents a1, a2, skills k1, k2, and one node x1 of class none; the graphs
// agent x skill (0) and none x agent (1).
CNetwork network() {
  CNetwork net;
  for (const auto& set :
       {std::make_pair(kiv::MMP, "a"), std::make_pair(kiv::MMK, "k"), std::make_pair(kiv::MMNONE, "x")}) {
    CNetwork::NodeSetIterator ns = net.addNodeSet(CNodeSet::ID(set.first), 0);
    for (int i = 1; i <= (set.first == kiv::MMNONE ? 1 : 2); ++i) ns->append(CNode(set.second + std::to_string(i)));
  }
  // The tests reach the graphs by position, so swapping these two calls would swap indexes 0 and 1
  // in every case.
  net.addGraph(IGraph::ID(kiv::MMP, kiv::MMK, ""), 2, 2);
  net.addGraph(IGraph::ID(kiv::MMNONE, kiv::MMP, ""), 1, 2);
  return net;
}

// Type and confidence are constants here because the cases using this helper compare just the ends
// and the strength.
CEdgeRow row(std::string_view source, std::string_view target, std::string_view from, std::string_view to,
             std::string_view strength) {
  return {source, target, from, "t", to, strength, "c"};
}

TEST(EdgeSplit, LoadsAsPairAfterPairInOrder) {
  struct CPair {
    std::string source, target;
    std::size_t graph;
  };
  // In the second case Widget is registered after Gadget, so cell 0,0 keeps Widget's 5 although
  // Gadget's 4 arrives later, and cell 0,1 ends as 8, the last Widget row, not as Gadget's 9.
  const struct {
    std::string what;
    std::vector<CPair> pairs;
    std::vector<CEdgeRow> rows;
    std::string agentSkill, noneAgent;
  } cases[] = {
      {"a later row replaces; other pairs and ends outside the sets are passed over",
       {{"Agent", "Skill", 0}},
       {row("Agent", "Skill", "a1", "k2", "1"), row("Agent", "Skill", "a2", "k1", "2"),
        row("Agent", "Skill", "a1", "k2", "3"), row("Agent", "Skill", "zz", "k1", "4"),
        row("Agent", "Skill", "a1", "k9", "5"), row("Skill", "Agent", "a1", "k1", "6"),
        row("agent", "Skill", "a1", "k1", "7"), row("Agent", "Task", "a1", "k1", "8"),
        row("Agent", "Skill", "k1", "a1", "9")},
       "0,1=3 1,0=2",
       ""},
      {"where two pairs load one graph, the later pair's rows win whatever the arrival",
       {{"Gadget", "Agent", 1}, {"Widget", "Agent", 1}},
       {row("Widget", "Agent", "x1", "a1", "5"), row("Gadget", "Agent", "x1", "a1", "4"),
        row("Gadget", "Agent", "x1", "a2", "6"), row("Widget", "Agent", "x1", "a2", "7"),
        row("Widget", "Agent", "x1", "a2", "8"), row("Gadget", "Agent", "x1", "a2", "9")},
       "",
       "0,0=5 0,1=8"},
      {"a pair added twice loads its rows twice; the last row stays",
       {{"Agent", "Skill", 0}, {"Gadget", "Agent", 1}, {"Agent", "Skill", 0}},
       {row("Agent", "Skill", "a1", "k1", "1"), row("Agent", "Skill", "a1", "k1", "2"),
        row("Gadget", "Agent", "x1", "a1", "3")},
       "0,0=2",
       "0,0=3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CNetwork net = network();
    CEdgeSplit split(net);
    for (const CPair& p : c.pairs) split.addPair(p.source, p.target, p.graph);
    for (const CEdgeRow& r : c.rows) split.place(r);
    EXPECT_EQ(edgeText(net.graphs()[0]), c.agentSkill);
    EXPECT_EQ(edgeText(net.graphs()[1]), c.noneAgent);
  }
}

TEST(EdgeSplit, AnEdgeCarriesItsRowsTexts) {
  CNetwork net = network();
  CEdgeSplit split(net);
  split.addPair("Agent", "Skill", 0);
  split.place({"Agent", "Skill", "a2", "knows\twell", "k1", "0.5", ""});
  const CGraph& g = net.graphs()[0];
  ASSERT_EQ(edgeText(g), "1,0=0.5");
  std::vector<std::string> attributes;
  // Row 1 is a2, whose single edge must hold the three texts in this order. The tab inside the
  // type survives, and an empty confidence is still stored as an attribute.
  for (const CAttribute& a : g.beginEdges(1)->data().attr()) {
    std::string text;
    a.data().get(text, 0);
    attributes.push_back(a.name() + "=" + text);
  }
  EXPECT_EQ(attributes, (std::vector<std::string>{"edgeType=knows\twell", "edgeStrength=0.5", "edgeConfidence="}));
}

}  // namespace
