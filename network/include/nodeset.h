// Nodes and node sets. A node's position in its set is its row or column
// index in every graph that the set spans.
#ifndef KIV_NODESET_H
#define KIV_NODESET_H

#include <ostream>
#include <string>
#include <vector>

#include "attribute.h"
#include "common.h"

class CNode {
 public:
  explicit CNode(const std::string& id = std::string());

  std::string& id() { return _id; }
  const std::string& id() const { return _id; }
  std::string& title() { return _title; }
  const std::string& title() const { return _title; }
  CAttributes& attributes() { return _attribs; }
  const CAttributes& attributes() const { return _attribs; }
  void setID(const std::string& id) { _id = id; }

 private:
  std::string _id;
  std::string _title;
  // Kept and copied with the node, but read by nothing.
  [[maybe_unused]] bool _dirty;
  CAttributes _attribs;
};

// All nodes of one node class. Node sets compare by class alone, so a
// network holds at most one per class.
class CNodeSet {
 public:
  class ID {
   public:
    explicit ID(kiv::EMetaMatrix type);
    ID(kiv::EMetaMatrix type, const std::string& name);

    kiv::EMetaMatrix type() const { return _type; }
    std::string name() const { return _name; }
    // The class word; throws for a class without one.
    std::string strType() const;
    bool operator==(const ID& other) const { return _type == other._type; }

   private:
    friend class CNodeSet;

    kiv::EMetaMatrix _type;
    std::string _name;
  };

  typedef std::vector<CNode>::iterator iterator;
  typedef std::vector<CNode>::const_iterator const_iterator;

  // n nodes with empty identifiers; a negative n is refused. Not explicit:
  // an identity converts to an empty set of that identity.
  CNodeSet(const ID& id, int n = 0);

  ID& id() { return _id; }
  ID id() const { return _id; }
  kiv::EMetaMatrix type() const { return _id.type(); }
  std::string& name() { return _id._name; }
  std::string name() const { return _id.name(); }
  std::string strType() const { return _id.strType(); }
  int size() const { return static_cast<int>(_cont.size()); }

  // The index is not checked: callers keep it within 0 to size() - 1.
  CNode& node(int i) { return _cont[static_cast<std::size_t>(i)]; }
  const CNode& node(int i) const { return _cont[static_cast<std::size_t>(i)]; }

  iterator begin() { return _cont.begin(); }
  iterator end() { return _cont.end(); }
  const_iterator begin() const { return _cont.begin(); }
  const_iterator end() const { return _cont.end(); }

  // May move the nodes: only the returned iterator is sure to be valid.
  iterator append(CNode node);
  // The first node of that identifier (exact bytes), else -1.
  int nodeIndex(const std::string& id) const;
  bool operator==(const CNodeSet& other) const { return _id == other._id; }

  // Editing. Index lists hold indices into the set as it was before the
  // call, in ascending order; input outside what an operation accepts is
  // refused with nothing changed. A set grows to at most 32767 nodes.
  // Appends n empty nodes. The count is taken wide, so that one beyond the
  // bound is refused instead of wrapping into range.
  void append(int n);
  // One empty node before each listed index; an index at or beyond size()
  // puts its node at the end, and a repeated index puts several there.
  void insert(const NodeVec& indices);
  // Removes the listed nodes; the list must be strictly ascending and
  // within the set.
  void remove(const NodeVec& indices);
  void remove(int i);

  // Text dumps for inspection. Each writes its first label before it looks
  // up the class word, which throws for a class without one.
  void dump(std::ostream& out) const;
  void dumpDL(std::ostream& out) const;
  void dumpCSV(std::ostream& out) const;

 private:
  std::vector<CNode> _cont;
  ID _id;
};

#endif
