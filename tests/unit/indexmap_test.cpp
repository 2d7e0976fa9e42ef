// The common header is all a caller needs for the index maps.
#include <gtest/gtest.h>

#include "common.h"
#include "expect_throw.h"

using namespace kiv;

namespace {

TEST(IndexMap, InsertMap) {
  const struct {
    int n;
    NodeVec ins, map;
  } cases[] = {
      {4, {0, 2}, {1, 2, 4, 5}},
      {4, {}, {0, 1, 2, 3}},
      {3, {3}, {0, 1, 2}},           // an insertion at the end moves nothing
      {3, {1, 1}, {0, 2, 3}},        // a repeat is never matched
      {4, {2, 1, 3}, {0, 1, 3, 4}},  // nor anything after a descent
      {0, {0}, {}},
  };
  for (const auto& c : cases) {
    NodeVec map{9, 9, 9, 9, 9, 9};
    util::createInsertMap(c.n, c.ins, map);
    EXPECT_EQ(map, c.map) << c.n;
  }
}

TEST(IndexMap, RemoveMap) {
  const struct {
    int n;
    NodeVec rem, map;
  } cases[] = {
      {5, {1, 3}, {0, -1, 1, -1, 2}},
      {3, {0, 1, 2}, {-1, -1, -1}},
      {3, {5}, {0, 1, 2}},
      {3, {1, 0}, {0, -1, 1}},
  };
  for (const auto& c : cases) {
    NodeVec map;
    util::createRemoveMap(c.n, c.rem, map);
    EXPECT_EQ(map, c.map) << c.n;
  }
}

TEST(IndexMap, IndicatorToPositions) {
  const struct {
    NodeVec in, out;
  } cases[] = {{{0, 1, 1, 0, 5}, {1, 2, 4}}, {{0, 0, 0}, {}}, {{}, {}}, {{-1, 0, 7}, {0, 2}}};
  for (const auto& c : cases) {
    NodeVec v = c.in;
    util::createIndexMap(v);
    EXPECT_EQ(v, c.out);
  }
}

TEST(IndexMap, RefusesCountsOutsideThePositionRange) {
  NodeVec map{7};
  EXPECT_EQ(thrownMessage([&] { util::createInsertMap(-1, {}, map); }),
            "createInsertMap() - invalid number of positions = -1");
  EXPECT_EQ(thrownMessage([&] { util::createRemoveMap(32768, {}, map); }),
            "createRemoveMap() - invalid number of positions = 32768");
  // The grown set must still fit node indices; the map is left alone.
  EXPECT_EQ(thrownMessage([&] { util::createInsertMap(32767, {0}, map); }),
            "createInsertMap() - more than 32767 positions after insertion");
  EXPECT_EQ(map, NodeVec{7});
  util::createInsertMap(32766, {0}, map);
  EXPECT_EQ(map.back(), 32766);
}

}  // namespace
