// Finds a node of a node set by its identifier in constant time, with the
// answer of CNodeSet::nodeIndex: the first node of that identifier, else -1.
#ifndef TORVEX_NODEINDEX_H
#define TORVEX_NODEINDEX_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nodeset.h"

namespace torvex {
namespace dump {

class CNodeIndex {
 public:
  // Holds copies of the identifiers, so the node set may move afterwards;
  // nodes added to it later are not seen.
  explicit CNodeIndex(const CNodeSet& nodes);

  int nodeIndex(std::string_view id) const;

 private:
  std::string_view idOf(std::uint32_t node) const;

  // An export looks up two identifiers per edge, so the table is kept small
  // and flat: open addressing over a power-of-two number of slots, each the
  // high half of the identifier's hash and its node's position + 1 (0 for
  // an empty slot), the identifiers one after the other in one text.
  std::vector<std::uint64_t> _slots;
  std::string _sIds;
  std::vector<std::uint32_t> _starts;  // of each node's identifier in _sIds, and the end
};

}  // namespace dump
}  // namespace torvex

#endif
