/*
 * A node settled unchanged leaves no entry, so its lookup falls back to the set passed in, which
 * must still carry the file's identifiers.
 */
#include "load/settledids.h"

namespace torvex {
namespace load {

void CSettledIds::settle(kiv::EMetaMatrix type, int position, const std::string& fileId, const std::string& storeId) {
  if (storeId != fileId) _changed[{type, position}] = storeId;
}

const std::string& CSettledIds::id(const CNodeSet& set, int position) const {
  if (_changed.empty()) return set.node(position).id();
  const auto it = _changed.find({set.type(), position});
  return it == _changed.end() ? set.node(position).id() : it->second;
}

}  // namespace load
}  // namespace torvex
