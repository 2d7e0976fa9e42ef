#include "dump/nodeindex.h"

#include <gtest/gtest.h>

#include <string>

using namespace torvex;
using namespace torvex::dump;

namespace {

TEST(NodeIndex, AnswersAsTheLinearSearch) {
  CNodeSet nodes(CNodeSet::ID(kiv::MMP, "Agent"));
  for (const char* id : {"a", "b", "a", "", "B"}) nodes.append(CNode(id));
  const CNodeIndex index(nodes);
  for (const std::string id : {"a", "b", "B", "", "c", "a "}) EXPECT_EQ(index.nodeIndex(id), nodes.nodeIndex(id)) << id;
  EXPECT_EQ(index.nodeIndex("a"), 0);
  EXPECT_EQ(index.nodeIndex("c"), -1);
}

TEST(NodeIndex, AnswersAsTheLinearSearchForManyNodes) {
  // Enough identifiers for slots to collide and probes to wrap around,
  // every tenth one repeated, and lookups of absent ones between them.
  CNodeSet nodes(CNodeSet::ID(kiv::MMK, "Skill"));
  for (int i = 0; i < 3000; ++i) nodes.append(CNode("k" + std::to_string(i % 10 == 9 ? i - 9 : i)));
  const CNodeIndex index(nodes);
  for (int i = 0; i < 3100; ++i)
    for (const std::string& id : {"k" + std::to_string(i), "k" + std::to_string(i) + "x", std::to_string(i)})
      ASSERT_EQ(index.nodeIndex(id), nodes.nodeIndex(id)) << id;
  EXPECT_EQ(CNodeIndex(CNodeSet(CNodeSet::ID(kiv::MMK))).nodeIndex("k1"), -1);
}

}  // namespace
