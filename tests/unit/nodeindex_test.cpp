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

}  // namespace
