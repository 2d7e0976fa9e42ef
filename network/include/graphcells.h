// How the matrix-file parsers see a sparse graph: the payload type of its
// entries, and a walk over every cell of its matrix.
#ifndef KIV_GRAPHCELLS_H
#define KIV_GRAPHCELLS_H

#include "graph.h"

namespace kiv {
namespace graphparse {

template <class G>
struct GraphPayload;

template <class T, class U>
struct GraphPayload<CSparseGraphT<T, U>> {
  typedef T type;
};

// Calls cell(w) for every cell in row order, w pointing to the weight of
// the cell's entry or null where there is none, and endRow() after each
// row. Entries outside the columns are not visited.
template <class G, class Cell, class EndRow>
void forEachCell(const G& g, Cell cell, EndRow endRow) {
  for (index_type r = 0; r < g.rows(); ++r) {
    typename G::const_iterator it = g.beginEdges(r);
    const typename G::const_iterator end = g.endEdges(r);
    for (index_type c = 0; c < g.cols(); ++c) {
      while (it != end && it->alter() < c) ++it;
      if (it != end && it->alter() == c) {
        const float w = it->data();
        cell(&w);
      } else {
        cell(static_cast<const float*>(nullptr));
      }
    }
    endRow();
  }
}

}  // namespace graphparse
}  // namespace kiv

#endif
