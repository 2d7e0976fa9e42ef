#include "indexmap.h"

#include <string>

namespace kiv {
namespace util {

namespace {

void checkCount(const char* function, int n) {
  if (n < 0 || n > kMaxDimension)
    throw kiv_exception(std::string(function) + "() - invalid number of positions = " + toString(n));
}

}  // namespace

// A list entry is matched only at its own position, so an entry at or
// beyond n, or one that does not ascend, stops all matching after it.
void createInsertMap(int n, const NodeVec& ins, NodeVec& map) {
  checkCount("createInsertMap", n);
  NodeVec out(static_cast<std::size_t>(n));
  std::size_t j = 0;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (j < ins.size() && ins[j] == i) {
      ++k;
      ++j;
    }
    // Position k means k + 1 nodes in the grown set.
    if (k >= kMaxDimension)
      throw kiv_exception("createInsertMap() - more than " + toString(kMaxDimension) + " positions after insertion");
    out[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(k);
    ++k;
  }
  map.swap(out);
}

void createRemoveMap(int n, const NodeVec& rem, NodeVec& map) {
  checkCount("createRemoveMap", n);
  map.assign(static_cast<std::size_t>(n), 0);
  std::size_t j = 0;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    if (j < rem.size() && rem[j] == i) {
      map[static_cast<std::size_t>(i)] = -1;
      ++j;
    } else {
      map[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(k++);
    }
  }
}

void createIndexMap(NodeVec& v) {
  std::size_t k = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] != 0) v[k++] = static_cast<std::int16_t>(i);
  v.resize(k);
}

}  // namespace util
}  // namespace kiv
