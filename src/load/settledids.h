// The identifiers under which the node pass placed the nodes of a file, where
// they differ from the file's own: a node renamed for a class collision, or
// one the store keeps under another (canonical) identifier. The edge pass
// names an edge's ends by them, so that an edge reaches the node its end was
// merged into.
#ifndef TORVEX_SETTLEDIDS_H
#define TORVEX_SETTLEDIDS_H

#include <map>
#include <string>
#include <utility>

#include "netxml2.h"

namespace torvex {
namespace load {

class CSettledIds {
 public:
  // Node `position` of the set of that class stands in the store as
  // `storeId`.
  void settle(kiv::EMetaMatrix type, int position, const std::string& fileId, const std::string& storeId);

  // The identifier of node `position` of the set in the store: the one it
  // was settled under, else the file's.
  const std::string& id(const CNodeSet& set, int position) const;

 private:
  // Only the nodes whose identifier changed, which most imports have none of.
  std::map<std::pair<kiv::EMetaMatrix, int>, std::string> _changed;
};

}  // namespace load
}  // namespace torvex

#endif
