// What the matrix-file readers that make a list of graphs share: the
// identity a graph takes where the file names none, the graphs of the last
// file read, and the identity of each matrix.
#ifndef KIV_MATRIXREADER_H
#define KIV_MATRIXREADER_H

#include <string>
#include <vector>

#include "common.h"
#include "graph.h"

namespace kiv {
namespace graphparse {

template <class G>
class CMatrixReaderT {
 public:
  typedef std::vector<G> Graphs;
  typedef typename Graphs::iterator GraphIterator;

  virtual ~CMatrixReaderT() {}

  // The graphs of the last read, one per matrix, in file order.
  const Graphs& graphs() const { return _graphs; }
  // Lets the caller move a graph out instead of copying it.
  Graphs& graphs() { return _graphs; }

 protected:
  void defaultGraphId(const IGraph::ID& id) { _defaultGraphId = id; }
  IGraph::ID defaultGraphId() const { return _defaultGraphId; }

  // The identity of matrix m: the row and column class given, each MMNONE
  // taken from the default identity; named after labels[m] where there is
  // one (where it is empty, only when bEmptyLabel), else after the default.
  IGraph::ID matrixId(int m, kiv::EMetaMatrix rowType, kiv::EMetaMatrix colType, const std::vector<std::string>& labels,
                      bool bEmptyLabel) const {
    IGraph::ID id(rowType == kiv::MMNONE ? _defaultGraphId.rowType() : rowType,
                  colType == kiv::MMNONE ? _defaultGraphId.colType() : colType, _defaultGraphId.name());
    const bool bLabel = m >= 0 && static_cast<std::size_t>(m) < labels.size();
    if (bLabel && (bEmptyLabel || !labels[static_cast<std::size_t>(m)].empty()))
      id.name(labels[static_cast<std::size_t>(m)]);
    return id;
  }

  IGraph::ID _defaultGraphId;
  Graphs _graphs;
};

}  // namespace graphparse
}  // namespace kiv

#endif
