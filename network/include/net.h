// The meta-matrix network: node sets, at most one per node class, and the
// graphs between them. A graph's rows are the nodes of the set of its row
// class, its columns those of the set of its column class.
#ifndef KIV_NET_H
#define KIV_NET_H

#include <cctype>
#include <string>
#include <vector>

#include "attribute.h"
#include "common.h"
#include "graph.h"
#include "nodeset.h"

template <class G>
class CNetworkT {
 public:
  typedef typename std::vector<G>::iterator GraphIterator;
  typedef typename std::vector<G>::const_iterator ConstGraphIterator;
  typedef std::vector<CNodeSet>::iterator NodeSetIterator;
  typedef std::vector<CNodeSet>::const_iterator ConstNodeSetIterator;

  CNetworkT() { clear(); }

  // Removes graphs, attributes and node sets; the name stays. The room
  // reserved only saves regrowth: adding a node set may still move the
  // others (a copy keeps no spare room, and any class value may name a
  // set), so a node-set iterator is valid until the next set is added.
  void clear() {
    _graphs.clear();
    _attributes.clear();
    _nodeSets.clear();
    _graphs.reserve(20);
    _nodeSets.reserve(10);
  }

  std::vector<G>& graphs() { return _graphs; }
  const std::vector<G>& graphs() const { return _graphs; }
  const std::vector<CNodeSet>& nodeSets() const { return _nodeSets; }

  // The set of id's class, whatever the names; end() when there is none.
  NodeSetIterator getNodeSet(CNodeSet::ID id) {
    NodeSetIterator it = _nodeSets.begin();
    while (it != _nodeSets.end() && it->type() != id.type()) ++it;
    return it;
  }
  ConstNodeSetIterator getNodeSet(CNodeSet::ID id) const {
    ConstNodeSetIterator it = _nodeSets.begin();
    while (it != _nodeSets.end() && it->type() != id.type()) ++it;
    return it;
  }

  // The set of id's class. When the network has none, adds one of n nodes
  // named after the class word's initial and their number from 1 (agent
  // A1, A2, ...). A negative n is refused; the numbering counts with an
  // int, so sets beyond 32767 nodes are numbered on.
  NodeSetIterator addNodeSet(CNodeSet::ID id, int n) {
    if (n < 0) throw kiv_exception("addNodeSet() - negative size = " + kiv::util::toString(n));
    NodeSetIterator it = getNodeSet(id);
    if (it != _nodeSets.end()) return it;
    // The word first, so that a class without one leaves the network as it was.
    std::string letter;
    if (n > 0) letter = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(id.strType()[0]))));
    CNodeSet ns(id, n);
    for (int i = 0; i < n; ++i) ns.node(i).id() = letter + kiv::util::toString(i + 1);
    _nodeSets.push_back(std::move(ns));
    return _nodeSets.end() - 1;
  }

  GraphIterator getGraph(const IGraph::ID& id) {
    GraphIterator it = _graphs.begin();
    while (it != _graphs.end() && !sameGraphId(id, it->id())) ++it;
    return it;
  }
  ConstGraphIterator getGraph(const IGraph::ID& id) const {
    ConstGraphIterator it = _graphs.begin();
    while (it != _graphs.end() && !sameGraphId(id, it->id())) ++it;
    return it;
  }

  // Finds or adds the graph of id, checked against the sizes of its row and
  // column node sets (added with rows and cols nodes when missing), gives it
  // the identity id and empties it. The dimensions are taken wide, so that
  // a node set's size beyond the index bound is refused by its own count.
  // Throws kiv_exception.
  GraphIterator addGraph(const IGraph::ID& id, int rows, int cols) {
    // A negative dimension, or one beyond the bound, is no graph's:
    // refused before anything is added.
    if (rows < 0 || rows > kiv::kMaxDimension) throw badDimension(id, "row", rows);
    if (cols < 0 || cols > kiv::kMaxDimension) throw badDimension(id, "col", cols);
    GraphIterator g = getGraph(id);
    std::size_t gIndex = static_cast<std::size_t>(g - _graphs.begin());
    addNodeSet(CNodeSet::ID(id.rowType()), rows);
    addNodeSet(CNodeSet::ID(id.colType()), cols);
    // Looked up again: adding a set may have moved the others.
    if (rows != getNodeSet(CNodeSet::ID(id.rowType()))->size()) throw badDimension(id, "row", rows);
    if (cols != getNodeSet(CNodeSet::ID(id.colType()))->size()) throw badDimension(id, "col", cols);
    if (gIndex == _graphs.size()) _graphs.emplace_back();
    g = _graphs.begin() + static_cast<std::ptrdiff_t>(gIndex);
    g->id(id);
    g->resize(rows, cols);
    g->symmetric(false);
    g->diagonal(g->bimodal());
    return g;
  }

 private:
  // An empty query name matches any name; otherwise names match exactly.
  bool sameGraphId(const IGraph::ID& query, const IGraph::ID& id) const {
    return id.rowType() == query.rowType() && id.colType() == query.colType() &&
           (query.name().empty() || query.name() == id.name());
  }

  static kiv_exception badDimension(const IGraph::ID& id, const char* side, int n) {
    return kiv_exception("Could not add graph " + id.toString() + " because it has invalid " + side +
                         " dimension = " + kiv::util::toString(n));
  }

  std::string _id;
  std::vector<G> _graphs;
  std::vector<CNodeSet> _nodeSets;
  CAttributes _attributes;
};

#endif
