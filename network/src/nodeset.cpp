/*
 * Keeps an ordered list of nodes under a typed id, and grows, shrinks and prints it. A node is
 * known by its position, so inserting or removing shifts the ones behind it. The bulk edits check
 * their whole index list before they touch a node, so a refused list leaves the set as it was.
 * Printed node numbers start at 1, while indices start at 0.
 */
#include "nodeset.h"

#include <utility>

CNode::CNode(const std::string& id) : _id(id), _dirty(false) {}

CNodeSet::ID::ID(kiv::EMetaMatrix type) : _type(type) {}

CNodeSet::ID::ID(kiv::EMetaMatrix type, const std::string& name) : _type(type), _name(name) {}

std::string CNodeSet::ID::strType() const { return kiv::util::mapType(_type); }

namespace {

// Runs before the container is built, because a negative n turned into size_t would ask for an
// enormous one.
std::size_t checkedSize(int n) {
  if (n < 0) throw kiv_exception("CNodeSet() - negative size = " + kiv::util::toString(n));
  return static_cast<std::size_t>(n);
}

}  // namespace

CNodeSet::CNodeSet(const ID& id, int n) : _cont(checkedSize(n)), _id(id) {}

// The iterator returned holds until the container next changes size.
CNodeSet::iterator CNodeSet::append(CNode node) {
  _cont.push_back(std::move(node));
  return _cont.end() - 1;
}

// A linear scan in which the first of several equal ids wins; -1 means none has it.
int CNodeSet::nodeIndex(const std::string& id) const {
  for (std::size_t i = 0; i < _cont.size(); ++i)
    if (_cont[i].id() == id) return static_cast<int>(i);
  return -1;
}

namespace {

void checkGrowth(const char* function, std::size_t size, std::size_t more) {
  if (size + more > static_cast<std::size_t>(kiv::kMaxDimension))
    throw kiv_exception(std::string("CNodeSet::") + function + "() - more than " +
                        kiv::util::toString(kiv::kMaxDimension) + " nodes");
}

}  // namespace

void CNodeSet::append(int n) {
  if (n < 0) throw kiv_exception("CNodeSet::append() - negative count = " + kiv::util::toString(n));
  checkGrowth("append", _cont.size(), static_cast<std::size_t>(n));
  _cont.resize(_cont.size() + static_cast<std::size_t>(n));
}

// Indices refer to the old positions, and an empty node goes in before each. They may repeat but
// not descend, and those at or past the end append. Nodes A B C with {1, 1, 3} become A _ _ B C _.
void CNodeSet::insert(const NodeVec& indices) {
  for (std::size_t j = 0; j < indices.size(); ++j) {
    if (indices[j] < 0 || (j > 0 && indices[j] < indices[j - 1]))
      throw kiv_exception("CNodeSet::insert() - invalid index list");
  }
  checkGrowth("insert", _cont.size(), indices.size());
  // Filled from the back, so that every old node moves at most once.
  const long s = static_cast<long>(_cont.size());
  _cont.resize(_cont.size() + indices.size());
  long k = s - 1;
  long j = static_cast<long>(indices.size()) - 1;
  // Once the list is used up, the old nodes left stand in their places.
  for (long pos = static_cast<long>(_cont.size()) - 1; pos >= 0 && j >= 0; --pos) {
    CNode& target = _cont[static_cast<std::size_t>(pos)];
    // While entries remain, pos equals k + j + 1, so an old node always moves to a higher slot
    // whose own node has already moved. Once k is -1 any index is greater, so no slot before the
    // first is read.
    if (indices[static_cast<std::size_t>(j)] > k) {
      target = CNode();
      --j;
    } else {
      target = std::move(_cont[static_cast<std::size_t>(k)]);
      --k;
    }
  }
}

// Indices must strictly ascend, since the single pass below would stop at a repeated one and match
// nothing after it. From A B C D, {0, 2} leaves B D.
void CNodeSet::remove(const NodeVec& indices) {
  for (std::size_t j = 0; j < indices.size(); ++j) {
    if (indices[j] < 0 || static_cast<std::size_t>(indices[j]) >= _cont.size() ||
        (j > 0 && indices[j] <= indices[j - 1]))
      throw kiv_exception("CNodeSet::remove() - invalid index list");
  }
  std::size_t write = 0;
  std::size_t j = 0;
  for (std::size_t i = 0; i < _cont.size(); ++i) {
    if (j < indices.size() && static_cast<std::size_t>(indices[j]) == i) {
      ++j;
      continue;
    }
    // Until the first removal both positions are equal, and the test spares a node from being
    // moved onto itself.
    if (write != i) _cont[write] = std::move(_cont[i]);
    ++write;
  }
  // Cuts off the tail, whose nodes were moved forward or removed.
  _cont.resize(write);
}

void CNodeSet::remove(int i) {
  if (i < 0 || i >= size()) throw kiv_exception("CNodeSet::remove() - index out of range = " + kiv::util::toString(i));
  _cont.erase(_cont.begin() + i);
}

namespace {

// The class word, the size and the nodes' label; the word may throw after
// its label is written.
void writeSetHead(std::ostream& out, const CNodeSet& ns, const char* nodesLabel) {
  out << "Id   : ";
  out << ns.strType() << std::endl;
  out << "Size : " << ns.size() << std::endl;
  out << nodesLabel << std::endl;
}

}  // namespace

void CNodeSet::dump(std::ostream& out) const {
  writeSetHead(out, *this, "Nodes:");
  for (int i = 0; i < size(); ++i) {
    const CNode& n = node(i);
    out << "   " << i + 1 << ": id=" << n.id();
    if (!n.title().empty()) out << ", title=" << n.title();
    out << " ";
    n.attributes().dump(out);
    out << std::endl;
  }
}

// Unlike dump(), prints neither id nor title, just the number and the attributes.
void CNodeSet::dumpDL(std::ostream& out) const {
  writeSetHead(out, *this, "Nodes: ");
  for (int i = 0; i < size(); ++i) {
    out << "\t" << i + 1 << ": ";
    node(i).attributes().dump(out);
    out << std::endl;
  }
}

// The header row names the first node's attributes; a set without nodes
// writes an empty header row.
void CNodeSet::dumpCSV(std::ostream& out) const {
  out << "NodesetID, ";
  out << strType() << "\r\n";
  if (_cont.empty())
    out << "\r\n";
  else
    _cont.front().attributes().dumpCSVHeader(out);
  for (const CNode& n : _cont) n.attributes().dumpCSV(out);
  out << "\r\n";
}
