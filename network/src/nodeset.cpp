#include "nodeset.h"

#include <utility>

CNode::CNode(const std::string& id) : _id(id), _dirty(false) {}

CNodeSet::ID::ID(kiv::EMetaMatrix type) : _type(type) {}

CNodeSet::ID::ID(kiv::EMetaMatrix type, const std::string& name) : _type(type), _name(name) {}

std::string CNodeSet::ID::strType() const { return kiv::util::mapType(_type); }

namespace {

std::size_t checkedSize(int n) {
  if (n < 0) throw kiv_exception("CNodeSet() - negative size = " + kiv::util::toString(n));
  return static_cast<std::size_t>(n);
}

}  // namespace

CNodeSet::CNodeSet(const ID& id, int n) : _cont(checkedSize(n)), _id(id) {}

CNodeSet::iterator CNodeSet::append(CNode node) {
  _cont.push_back(std::move(node));
  return _cont.end() - 1;
}

int CNodeSet::nodeIndex(const std::string& id) const {
  for (std::size_t i = 0; i < _cont.size(); ++i)
    if (_cont[i].id() == id) return static_cast<int>(i);
  return -1;
}
