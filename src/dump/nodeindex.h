// Finds a node of a node set by its identifier in constant time, with the
// answer of CNodeSet::nodeIndex: the first node of that identifier, else -1.
#ifndef TORVEX_NODEINDEX_H
#define TORVEX_NODEINDEX_H

#include <string>
#include <unordered_map>

#include "nodeset.h"

namespace torvex {
namespace dump {

class CNodeIndex {
 public:
  // Holds copies of the identifiers, so the node set may move afterwards;
  // nodes added to it later are not seen.
  explicit CNodeIndex(const CNodeSet& nodes);

  int nodeIndex(const std::string& id) const;

 private:
  std::unordered_map<std::string, int> _index;
};

}  // namespace dump
}  // namespace torvex

#endif
