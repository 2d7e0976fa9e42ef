// Reading a Torvex file into a network while it is parsed, without the
// file's document: the binder's own element steps read each node and each
// edge from a small element tree that holds only that node or edge.
#ifndef TORVEXSTREAM_H
#define TORVEXSTREAM_H

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "common.h"
#include "nodeset.h"
#include "torvexfileread.h"
#include "torvexparser.h"
#include "torvexsource.h"

namespace kiv {

// Reads as Binder reads: read() gives the network, the load failure and
// the refusal that loadTorvexFile and Binder::get(net) on the loaded
// document give. Node sets and graphs are built in the order the document
// reader builds them, so a graph is read as it streams past once the node
// sets are complete; a networks element before the nodes element is held
// until they are.
template <class Binder>
class CTorvexStreamReaderT : private Binder, private ITorvexElements {
 public:
  typedef typename Binder::NetworkType NetworkType;
  typedef typename Binder::GraphType GraphType;
  typedef typename Binder::NodeMap NodeMap;

  CTorvexStreamReaderT()
      : _net(nullptr),
        _nTop(0),
        _bTopMetaMatrix(false),
        _bFound(false),
        _bNodes(false),
        _bNetworks(false),
        _bNodesetSeen(false),
        _bGraphSeen(false),
        _pExisting(nullptr),
        _nChildren(0),
        _graph(nullptr),
        _bDirected(true),
        _graphShell("graph"),
        _nKeep(0) {}

  // Reads the file at path into net. False when the file does not load: it
  // cannot be read whole, it is nested too deep or TinyXML would not parse
  // it; error then holds the document reader's words for it and net is
  // empty. Otherwise the content that the binder refuses, if any, waits for
  // throwRefusal().
  bool read(const std::string& path, NetworkType& net, std::string& error) {
    CTorvexSource source(path);
    return read(source, net, error);
  }

  bool read(CTorvexSource& source, NetworkType& net, std::string& error) {
    start(net);
    CTorvexParser parser(source, *this, kMaxTorvexNesting);
    bool ok = parser.parse(error);
    source.drain();
    if (source.failed()) {
      ok = false;
      error = kTorvexOpenFailure;
    }
    if (!ok) {
      net.clear();
      _failure.reset();
      return false;
    }
    if (!_bFound) fail(kiv_exception(Binder::kNoMetaMatrix));
    return true;
  }

  // Throws the binder's refusal of what the last read() read, as get(net)
  // throws it; net then holds what was read before it.
  void throwRefusal() const {
    if (_failure) throw *_failure;
  }

 private:
  // What an element is to the reading, from its parent and its name.
  enum ERole {
    eIgnored,
    eRoot,        // the first element of the document, when it is no MetaMatrix
    eMetaMatrix,  // the MetaMatrix that is read
    eNodes,
    eNodeset,
    eNode,
    eNetworks,
    eGraph,
    eEdge,
    eHeldNetworks,  // a networks element before the nodes element
    eKept           // an element below a node, an edge or held networks
  };

  void start(NetworkType& net) {
    net.clear();
    _net = &net;
    _roles.clear();
    _nTop = 0;
    _bTopMetaMatrix = false;
    _bFound = false;
    _failure.reset();
    _graph = nullptr;
    _tree.reset();
    _path.clear();
    _held.reset();
  }

  void fail(const kiv_exception& e) {
    if (!_failure) _failure.reset(new kiv_exception(e));
  }

  // Runs one of the binder's steps with the context get() gives it; its
  // failure is kept, and the rest of the MetaMatrix is then passed over.
  template <class F>
  void bind(const char* context, F step) {
    try {
      try {
        step();
      } catch (kiv_exception& e) {
        Binder::rethrow(e, context);
      }
    } catch (const kiv_exception& e) {
      fail(e);
    }
  }

  // The MetaMatrix the binder reads is the first element of that name at
  // the document level, else the first one below the document's first
  // element. Node sets come from the first nodes element, starting at its
  // first nodeset child; graphs from the first networks element, starting
  // at its first graph child; edges are the edge children of a graph.
  ERole roleOf(const std::string& name) {
    if (_roles.empty()) {
      const bool first = _nTop++ == 0;
      if (name == "MetaMatrix" && !_bTopMetaMatrix) {
        _bTopMetaMatrix = true;
        return eMetaMatrix;
      }
      return first ? eRoot : eIgnored;
    }
    const ERole parent = _roles.back();
    switch (parent) {
      case eRoot: return name == "MetaMatrix" && !_bFound ? eMetaMatrix : eIgnored;
      case eMetaMatrix:
        if (_failure) return eIgnored;
        if (name == "nodes" && !_bNodes) return eNodes;
        if (name == "networks" && !_bNetworks) return _bNodes ? eNetworks : eHeldNetworks;
        return eIgnored;
      case eNodes:
        if (_failure || (!_bNodesetSeen && name != "nodeset")) return eIgnored;
        _bNodesetSeen = true;
        return eNodeset;
      case eNodeset: return _failure ? eIgnored : eNode;
      case eNetworks:
        if (_failure || (!_bGraphSeen && name != "graph")) return eIgnored;
        _bGraphSeen = true;
        return eGraph;
      case eGraph: return !_failure && _graph && name == "edge" ? eEdge : eIgnored;
      case eNode:
      case eEdge:
      case eHeldNetworks:
      case eKept: return _path.size() <= _nKeep ? eKept : eIgnored;
      case eIgnored: break;
    }
    return eIgnored;
  }

  // TinyXML looks up each attribute as it is set, which would cost the
  // square of a long tag's length: a long tag gives the element only the
  // attributes the binder reads.
  static void setAttributes(TiXmlElement& e, const TorvexAttribute* attributes, size_t count) {
    const bool all = count <= 8;
    for (size_t i = 0; i < count; ++i)
      if (all || Binder::readsAttribute(attributes[i].first)) e.SetAttribute(attributes[i].first, attributes[i].second);
  }

  // Starts the tree of a node, an edge or held networks, keeping the levels
  // below it that the binder reads.
  void startTree(const std::string& name, const TorvexAttribute* attributes, size_t count, size_t levels) {
    _tree.reset(new TiXmlElement(name));
    setAttributes(*_tree, attributes, count);
    _path.assign(1, _tree.get());
    _nKeep = levels;
  }

  void startElement(const std::string& name, const TorvexAttribute* attributes, size_t count) override {
    const ERole role = roleOf(name);
    _roles.push_back(role);
    switch (role) {
      case eMetaMatrix:
        // A MetaMatrix at the document level takes the place of one read
        // below the first element.
        _net->clear();
        _failure.reset();
        _bFound = true;
        _bNodes = _bNetworks = false;
        _held.reset();
        break;
      case eNodes:
        _bNodes = true;
        _bNodesetSeen = false;
        break;
      case eNetworks:
        _bNetworks = true;
        _bGraphSeen = false;
        break;
      case eHeldNetworks:
        _bNetworks = true;
        startTree(name, attributes, count, 4);
        break;
      case eNodeset: startNodeset(name, attributes, count); break;
      case eGraph: {
        TiXmlElement head(name);
        setAttributes(head, attributes, count);
        _graph = nullptr;
        bind(Binder::kGraphFailure,
             [&] { _graph = Binder::getGraphHead(*_net, &head, _srcMap, _targetMap, _bDirected); });
        break;
      }
      case eNode:
      case eEdge: startTree(name, attributes, count, 2); break;
      case eKept: {
        TiXmlElement* e = new TiXmlElement(name);
        setAttributes(*e, attributes, count);
        _path.back()->LinkEndChild(e);
        _path.push_back(e);
        break;
      }
      case eRoot:
      case eIgnored: break;
    }
  }

  void endElement() override {
    const ERole role = _roles.back();
    _roles.pop_back();
    switch (role) {
      case eKept: _path.pop_back(); break;
      case eNode: endNode(); break;
      case eNodeset: endNodeset(); break;
      case eEdge:
        if (Binder::verbose()) {
          _graphShell.LinkEndChild(_tree.release());
          bind(Binder::kGraphFailure,
               [&] { Binder::getEdges(*_graph, &_graphShell, _srcMap, _targetMap, _bDirected); });
          _graphShell.Clear();
        }
        _tree.reset();
        break;
      case eGraph: _graph = nullptr; break;
      case eHeldNetworks: _held = std::move(_tree); break;
      case eMetaMatrix: endMetaMatrix(); break;
      case eRoot:
      case eNodes:
      case eNetworks:
      case eIgnored: break;
    }
  }

  void endMetaMatrix() {
    if (_failure) return;
    if (!_bNodes) {
      fail(kiv_exception(Binder::kNoNodes));
      return;
    }
    if (_held) {
      const TiXmlElement* g = _held->FirstChildElement("graph");
      for (; g && !_failure; g = g->NextSiblingElement())
        bind(Binder::kGraphFailure, [&] { Binder::getGraph(*_net, g); });
      _held.reset();
    }
  }

  // A nodeset element's node set is added or found once its children are
  // counted, at its end; each child is read as it ends into a node of its
  // own, which then takes the place of the node it reads into. A child that
  // fails to read is kept as far as it was read, and its failure waits for
  // the refusals that come before it.
  void startNodeset(const std::string& name, const TorvexAttribute* attributes, size_t count) {
    TiXmlElement head(name);
    setAttributes(head, attributes, count);
    bool ok = false;
    bind(Binder::kNodesetFailure, [&] {
      _nodesetId = Binder::getNodesetId(&head);
      ok = true;
    });
    if (!ok) return;
    typename NetworkType::NodeSetIterator ns = _net->getNodeSet(_nodesetId);
    _pExisting = ns == _net->nodeSets().end() ? nullptr : &*ns;
    _pending.clear();
    _nChildren = 0;
    _childFailure.reset();
  }

  void endNode() {
    const int i = _nChildren++;
    if (!_childFailure && (!_pExisting || i < _pExisting->size())) {
      _pending.push_back(_pExisting ? _pExisting->node(i) : CNode());
      try {
        Binder::getNode(_pending.back(), _tree.get());
      } catch (const kiv_exception& e) {
        _childFailure.reset(new kiv_exception(e));
        // A child without an id fails before anything of it is read.
        if (!_tree->Attribute(std::string("id"))) _pending.pop_back();
      }
    }
    _tree.reset();
  }

  void endNodeset() {
    if (_failure) return;
    bind(Binder::kNodesetFailure, [&] {
      typename NetworkType::NodeSetIterator ns = Binder::addNodeset(*_net, _nodesetId, _nChildren);
      for (size_t i = 0; i < _pending.size(); ++i) ns->node(static_cast<int>(i)) = std::move(_pending[i]);
      _pending.clear();
      if (_childFailure) throw *_childFailure;
    });
  }

  NetworkType* _net;
  std::vector<ERole> _roles;
  int _nTop;
  bool _bTopMetaMatrix;
  bool _bFound;
  bool _bNodes;
  bool _bNetworks;
  bool _bNodesetSeen;
  bool _bGraphSeen;
  std::unique_ptr<kiv_exception> _failure;

  // The nodeset element being read.
  CNodeSet::ID _nodesetId = CNodeSet::ID(MMNONE);
  const CNodeSet* _pExisting;
  std::vector<CNode> _pending;
  int _nChildren;
  std::unique_ptr<kiv_exception> _childFailure;

  // The graph element being read.
  GraphType* _graph;
  NodeMap _srcMap;
  NodeMap _targetMap;
  bool _bDirected;
  TiXmlElement _graphShell;

  // The tree being kept and its open elements.
  std::unique_ptr<TiXmlElement> _tree;
  std::vector<TiXmlElement*> _path;
  size_t _nKeep;
  std::unique_ptr<TiXmlElement> _held;
};

}  // namespace kiv

#endif
