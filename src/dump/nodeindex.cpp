#include "dump/nodeindex.h"

namespace torvex {
namespace dump {

CNodeIndex::CNodeIndex(const CNodeSet& nodes) {
  _index.reserve(static_cast<std::size_t>(nodes.size()));
  // emplace keeps the entry already there, so a repeated id names its
  // first node.
  for (int i = 0; i < nodes.size(); ++i) _index.emplace(nodes.node(i).id(), i);
}

int CNodeIndex::nodeIndex(const std::string& id) const {
  auto it = _index.find(id);
  return it == _index.end() ? -1 : it->second;
}

}  // namespace dump
}  // namespace torvex
