// Random choices of k of n positions, drawn from CRandomInit::_lib.
#ifndef KIV_RANDOMSUBSET_H
#define KIV_RANDOMSUBSET_H

#include "common.h"

namespace kiv {
namespace util {

// v becomes n entries of which exactly k, chosen at random, are 1 and the
// others 0. Needs 0 <= k <= n <= 32767; makes exactly k draws.
void randomSubset(short n, short k, NodeVec& v);
// v becomes k distinct random positions of 0 to n - 1, ascending.
void randomSubsetIndexed(short n, short k, NodeVec& v);

}  // namespace util
}  // namespace kiv

#endif
