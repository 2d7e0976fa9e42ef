// The payload type of a sparse graph's matrix entries, for the matrix-file
// parsers, which create edges without naming the payload class.
#ifndef KIV_GRAPHPAYLOAD_H
#define KIV_GRAPHPAYLOAD_H

#include "graph.h"

namespace kiv {
namespace graphparse {

template <class G>
struct GraphPayload;

template <class T, class U>
struct GraphPayload<CSparseGraphT<T, U>> {
  typedef T type;
};

}  // namespace graphparse
}  // namespace kiv

#endif
