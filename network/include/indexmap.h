// Where the nodes of a set end up when nodes are inserted or removed, and
// the positions marked in an indicator vector. Position lists hold old
// positions in strictly ascending order.
#ifndef KIV_INDEXMAP_H
#define KIV_INDEXMAP_H

#include "common.h"

namespace kiv {
namespace util {

// map[i] becomes the new position of old position i when one new node goes
// before each listed position. n must lie in 0 to 32767, and so must every
// new position.
void createInsertMap(int n, const NodeVec& ins, NodeVec& map);
// map[i] becomes the new position of old position i, or -1 when it is
// listed for removal. n must lie in 0 to 32767.
void createRemoveMap(int n, const NodeVec& rem, NodeVec& map);
// Replaces an indicator vector by the ascending list of its non-zero positions.
void createIndexMap(NodeVec& v);

}  // namespace util
}  // namespace kiv

#endif
