#include "randomsubset.h"

#include <string>
#include <utility>

#include "indexmap.h"
#include "randominit.h"

namespace kiv {
namespace util {

namespace {

void checkSizes(const char* function, short n, short k) {
  if (n < 0 || k < 0 || k > n)
    throw kiv_exception(std::string(function) + "() - invalid sizes n = " + toString(n) + ", k = " + toString(k));
}

}  // namespace

void randomSubset(short n, short k, NodeVec& v) {
  checkSizes("randomSubset", n, k);
  v.assign(static_cast<std::size_t>(n), 0);
  for (short i = 0; i < k; ++i) v[static_cast<std::size_t>(i)] = 1;
  // A partial shuffle: position i takes a random one of the positions not
  // yet settled.
  for (short i = 0; i < k; ++i) {
    int r = CRandomInit::_lib.uniform(i, n - 1);
    std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(r)]);
  }
}

void randomSubsetIndexed(short n, short k, NodeVec& v) {
  checkSizes("randomSubsetIndexed", n, k);
  randomSubset(n, k, v);
  createIndexMap(v);
}

}  // namespace util
}  // namespace kiv
