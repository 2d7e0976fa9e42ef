// The Torvex XML binding: converts between a network and the Torvex
// document that the binder owns. Writing rebuilds the document from a
// network; reading copies the MetaMatrix elements of a parsed document and
// rebuilds a network from them. Every failure is a kiv_exception. The steps
// that do not depend on the network type live in netxmlwrite and netxmlread.
#ifndef KIV_NETXML_H
#define KIV_NETXML_H

#include <tinyxml.h>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "attribute.h"
#include "common.h"
#include "graph.h"
#include "netxmlelement.h"
#include "netxmlread.h"
#include "netxmlwrite.h"
#include "nodeset.h"
#include "torvexformat.h"

template <class NetType>
class CNetXmlT {
 public:
  typedef NetType NetworkType;
  typedef typename NetType::GraphIterator::value_type GraphType;
  typedef typename GraphType::iterator EdgeIterator;
  typedef typename GraphType::const_iterator ConstEdgeIterator;
  typedef typename std::decay<decltype(std::declval<EdgeIterator>()->data())>::type EdgePayload;
  typedef kiv::netxml::NodeMap NodeMap;

  CNetXmlT() : _bVerbose(true) { appendHeader(_doc); }
  CNetXmlT(const CNetXmlT&) = delete;
  CNetXmlT& operator=(const CNetXmlT&) = delete;
  virtual ~CNetXmlT() {}

  // Writing: replaces the document by the Torvex document of net.
  void set(const NetType& net) {
    _doc.Clear();
    appendHeader(_doc);
    if (!append(_doc, net, std::string())) throw kiv_exception("set() - could not append network");
  }
  TiXmlDocument& get() { return _doc; }
  bool verbose() const { return _bVerbose; }

  // Reading: the document becomes the declaration, the root and copies of
  // the MetaMatrix elements of doc.
  void set(const TiXmlDocument& doc) {
    _doc.Clear();
    appendHeader(_doc);
    if (!append(doc)) throw kiv_exception("set() - could not append the document");
  }

  // Adds copies of the MetaMatrix elements of doc at the end of the root;
  // the first copy, or null when there was nothing to copy.
  TiXmlElement* append(const TiXmlDocument& doc) {
    TiXmlElement* root = _doc.RootElement();
    if (&doc == &_doc || !root) return nullptr;
    TiXmlElement* first = nullptr;
    for (const TiXmlElement* mm = getFirstMetaMatrix(doc); mm; mm = mm->NextSiblingElement("MetaMatrix")) {
      TiXmlElement* copy = kiv::netxml::copyTree(*mm);
      root->LinkEndChild(copy);
      if (!first) first = copy;
    }
    return first;
  }

  TiXmlElement* get(NetType& net) const { return getNext(nullptr, net); }

  // Reads the MetaMatrix after curMetaMatrix (the first one when it is
  // null) into net; null when there is no further one.
  TiXmlElement* getNext(const TiXmlElement* curMetaMatrix, NetType& net) const {
    net.clear();
    const TiXmlElement* mm = nullptr;
    if (!curMetaMatrix) {
      mm = getFirstMetaMatrix(_doc);
      if (!mm) throw kiv_exception(kNoMetaMatrix);
    } else {
      mm = curMetaMatrix->NextSiblingElement("MetaMatrix");
      if (!mm) return nullptr;
    }
    const TiXmlElement* nodes = mm->FirstChildElement("nodes");
    if (!nodes) throw kiv_exception(kNoNodes);
    for (const TiXmlElement* ns = nodes->FirstChildElement("nodeset"); ns; ns = ns->NextSiblingElement()) {
      try {
        getNodeset(net, ns);
      } catch (kiv_exception& e) {
        rethrow(e, kNodesetFailure);
      }
    }
    if (const TiXmlElement* networks = mm->FirstChildElement("networks")) {
      for (const TiXmlElement* g = networks->FirstChildElement("graph"); g; g = g->NextSiblingElement()) {
        try {
          getGraph(net, g);
        } catch (kiv_exception& e) {
          rethrow(e, kGraphFailure);
        }
      }
    }
    return const_cast<TiXmlElement*>(mm);
  }

 protected:
  // How get() refuses a document without the elements it needs, and the
  // contexts it gives the failure of one nodeset or graph element.
  static constexpr const char* kNoMetaMatrix = "get(NetType) - internal XML document does not contain <MetaMatrix>";
  static constexpr const char* kNoNodes = "get(NetType) - internal XML document does not contain <nodes>";
  static constexpr const char* kNodesetFailure = "get(NetType) - could not parse internal document's nodeset";
  static constexpr const char* kGraphFailure = "get(NetType) - could not parse internal document's graph";

  // Whether the reading steps look at attributes of this name anywhere;
  // an element can be given to them without the others.
  static bool readsAttribute(const std::string& name) { return kiv::netxml::readsAttribute(name); }

  // Reads the attributes of the edge just stored at e from its element.
  virtual void getGraphEdgeProperties(EdgeIterator e, const TiXmlElement* edge) const {
    (void)e;
    (void)edge;
  }
  // Writes the attributes of the stored entry e under its edge element.
  virtual void setGraphEdgeProperties(TiXmlElement* edge, ConstEdgeIterator e) {
    (void)edge;
    (void)e;
  }

  // ---- writing steps ----

  void appendHeader(TiXmlDocument& doc) { kiv::netxml::appendHeader(doc); }

  TiXmlElement* append(TiXmlDocument& doc, const NetType& net, const std::string& timePeriod) {
    TiXmlElement* root = doc.RootElement();
    if (!root) return nullptr;
    TiXmlElement* metaMatrix = kiv::netxml::appendElement(root, "MetaMatrix");
    if (!timePeriod.empty()) metaMatrix->SetAttribute(std::string("timePeriod"), timePeriod);
    try {
      setNodes(metaMatrix, net);
    } catch (kiv_exception& e) {
      rethrow(e, kiv::torvex::kNodesFailed);
    }
    try {
      setNetworks(metaMatrix, net);
    } catch (kiv_exception& e) {
      rethrow(e, kiv::torvex::kNetworksFailed);
    }
    return metaMatrix;
  }

  void setNodes(TiXmlElement* metaMatrix, const NetType& net) {
    if (!metaMatrix) throw kiv_exception("setNodes() - NULL metaMatrix pointer passed in");
    TiXmlElement* nodes = kiv::netxml::childElement(metaMatrix, "nodes");
    nodes->Clear();
    for (const CNodeSet& ns : net.nodeSets()) setNodeSet(nodes, ns);
  }

  void setNodeSet(TiXmlElement* nodes, const CNodeSet& ns) { kiv::netxml::setNodeSet(nodes, ns, _bVerbose); }

  void setNetworks(TiXmlElement* metaMatrix, const NetType& net) {
    if (!metaMatrix) throw kiv_exception("setNetworks() - no <MetaMatrix> element");
    if (!metaMatrix->FirstChildElement("nodes"))
      throw kiv_exception("setNetworks() - no <nodes> element in <MetaMatrix>");
    TiXmlElement* networks = kiv::netxml::childElement(metaMatrix, "networks");
    networks->Clear();
    for (const GraphType& g : net.graphs()) {
      TiXmlElement* srcNodes = nullptr;
      TiXmlElement* targetNodes = nullptr;
      graphNodeSets(metaMatrix, g, srcNodes, targetNodes);
      TiXmlElement* graph = kiv::netxml::appendElement(networks, "graph");
      const std::string sourceType = kiv::util::mapType(g.rowType());
      const std::string targetType = kiv::util::mapType(g.colType());
      graph->SetAttribute(std::string("sourceType"), sourceType);
      graph->SetAttribute(std::string("targetType"), targetType);
      graph->SetAttribute(std::string("id"), getGraphId(g.id()));
      if (_bVerbose) {
        try {
          setGraphEdges(graph, srcNodes, targetNodes, g);
        } catch (kiv_exception& e) {
          rethrow(e, kiv::torvex::graphEdgesMessage(getGraphId(g.id())));
        }
      }
    }
  }

  // The nodeset elements of the row and column class of g, added with
  // numbered nodes when the document has none.
  void graphNodeSets(TiXmlElement* metaMatrix, const GraphType& g, TiXmlElement*& rowNodeset,
                     TiXmlElement*& colNodeset) {
    rowNodeset = nullptr;
    colNodeset = nullptr;
    try {
      rowNodeset = setNodeSet(metaMatrix, g.rowNodeSet(), g.rows());
      colNodeset = setNodeSet(metaMatrix, g.colNodeSet(), g.cols());
    } catch (kiv_exception& e) {
      rethrow(e, kiv::torvex::graphNodeSetsMessage(getGraphId(g.id())));
    }
  }

  TiXmlElement* getNodeSet(const TiXmlElement* metaMatrix, const CNodeSet::ID& nsid) const {
    return kiv::netxml::getNodeSet(metaMatrix, nsid);
  }

  TiXmlElement* setNodeSet(TiXmlElement* metaMatrix, const CNodeSet::ID& nsid, int n) {
    return kiv::netxml::setNodeSet(metaMatrix, nsid, n);
  }

  std::string getGraphId(const IGraph::ID& gid) const { return kiv::torvex::graphId(gid); }

  void setGraphEdges(TiXmlElement* graph, TiXmlElement* srcNodes, TiXmlElement* targetNodes, const GraphType& g) {
    if (!graph || !srcNodes || !targetNodes) throw kiv_exception("setGraphEdges() - NULL parameter passed in");
    const std::vector<std::string> rowIds = kiv::netxml::nodeIds(srcNodes);
    const std::vector<std::string> colIds = kiv::netxml::nodeIds(targetNodes);
    for (index_type r = 0; r < g.rows(); ++r) {
      for (ConstEdgeIterator it = g.beginEdges(r); it != g.endEdges(r); ++it) {
        // A node set shrunk after the graph was added leaves entries
        // without a node; they are refused, never read past the ids.
        if (static_cast<std::size_t>(r) >= rowIds.size() || it->alter() < 0 ||
            static_cast<std::size_t>(it->alter()) >= colIds.size())
          throw kiv_exception(kiv::torvex::unplacedEdgeMessage(r, it->alter()));
        std::unique_ptr<TiXmlElement> edge(new TiXmlElement("edge"));
        edge->SetAttribute(std::string("source"), rowIds[static_cast<std::size_t>(r)]);
        edge->SetAttribute(std::string("target"), colIds[static_cast<std::size_t>(it->alter())]);
        edge->SetAttribute(std::string("type"), std::string("double"));
        edge->SetAttribute(std::string("value"), kiv::torvex::weightText(static_cast<float>(it->data())));
        setGraphEdgeProperties(edge.get(), it);
        graph->LinkEndChild(edge.release());
      }
    }
  }

  void setProperties(TiXmlElement* elem, const CAttributes& attributes) {
    kiv::netxml::setProperties(elem, attributes);
  }

  // ---- reading steps ----

  TiXmlElement* getFirstMetaMatrix(const TiXmlDocument& doc) const { return kiv::netxml::firstMetaMatrix(doc); }

  void getNodeset(NetType& net, const TiXmlElement* nodeset) const {
    if (!nodeset) throw kiv_exception("getNodeset() - NULL nodeset pointer passed in");
    const CNodeSet::ID id = getNodesetId(nodeset);
    int count = 0;
    for (const TiXmlElement* c = nodeset->FirstChildElement(); c; c = c->NextSiblingElement()) ++count;
    typename NetType::NodeSetIterator ns = addNodeset(net, id, count);
    int i = 0;
    for (const TiXmlElement* c = nodeset->FirstChildElement(); c; c = c->NextSiblingElement(), ++i)
      getNode(ns->node(i), c);
  }

  // The class and name of a nodeset element, from its own attributes.
  CNodeSet::ID getNodesetId(const TiXmlElement* nodeset) const {
    const kiv::EMetaMatrix type = kiv::netxml::nodesetType(nodeset);
    const std::string* name = nodeset->Attribute(std::string("id"));
    if (!name) throw kiv_exception("getNodeset() - <nodeset> has no 'id' attribute");
    return CNodeSet::ID(type, *name);
  }

  // The node set that a nodeset element of count children reads into: a
  // new one of count nodes, or the one of its class read before.
  typename NetType::NodeSetIterator addNodeset(NetType& net, const CNodeSet::ID& id, int count) const {
    typename NetType::NodeSetIterator ns = net.addNodeSet(id, count);
    // A second element of a class already read overwrites its nodes one by
    // one; nodes it does not have are refused, never written past the set.
    if (count > ns->size())
      throw kiv_exception("getNodeset() - <nodeset> of type '" + ns->strType() + "' has " + kiv::util::toString(count) +
                          " nodes, more than the " + kiv::util::toString(ns->size()) + " of the nodeset read before");
    return ns;
  }

  // One child element of a nodeset element into its node.
  void getNode(CNode& node, const TiXmlElement* elem) const {
    const std::string* id = elem->Attribute(std::string("id"));
    if (!id) throw kiv_exception("getNodeset() - XML <node> does not have an 'id' attribute");
    node.id() = *id;
    if (const std::string* title = elem->Attribute(std::string("title"))) node.title() = *title;
    getProperties(node.attributes(), elem);
  }

  void getGraph(NetType& net, const TiXmlElement* graph) const {
    if (!graph) throw kiv_exception("getGraph() - NULL graph pointer passed in");
    NodeMap srcMap;
    NodeMap targetMap;
    bool bDirected = true;
    GraphType* g = getGraphHead(net, graph, srcMap, targetMap, bDirected);
    if (g && verbose()) getEdges(*g, graph, srcMap, targetMap, bDirected);
  }

  // The graph that a graph element names, added or found and emptied, and
  // the lookup maps of its node sets, from the element's own attributes.
  // Null when a node set is empty: the element is then passed over.
  GraphType* getGraphHead(NetType& net, const TiXmlElement* graph, NodeMap& srcMap, NodeMap& targetMap,
                          bool& bDirected) const {
    const IGraph::ID gid = getGraphId(graph);
    const std::string* directed = graph->Attribute(std::string("isDirected"));
    bDirected = !directed || *directed == "true";
    typename NetType::NodeSetIterator rowSet = existingNodeSet(net, gid.rowType());
    typename NetType::NodeSetIterator colSet = existingNodeSet(net, gid.colType());
    if (rowSet->size() == 0 || colSet->size() == 0) return nullptr;
    // The network refuses a side beyond the index bound with its true count.
    typename NetType::GraphIterator g = net.addGraph(gid, rowSet->size(), colSet->size());
    srcMap.clear();
    targetMap.clear();
    kiv::netxml::nodeMap(*rowSet, srcMap);
    kiv::netxml::nodeMap(*colSet, targetMap);
    return &*g;
  }

  // The edge children of a graph element into g; a failure names the graph.
  void getEdges(GraphType& g, const TiXmlElement* graph, const NodeMap& srcMap, const NodeMap& targetMap,
                bool bDirected) const {
    try {
      getGraphEdges(g, graph, srcMap, targetMap, bDirected);
    } catch (kiv_exception& e) {
      rethrow(e, "getGraph() - failed to get edges for graph '" + g.id().name() + "'");
    }
  }

  IGraph::ID getGraphId(const TiXmlElement* graph) const { return kiv::netxml::getGraphId(graph); }

  void getGraphEdges(GraphType& g, const TiXmlElement* graph, const NodeMap& srcMap, const NodeMap& targetMap,
                     bool bDirected) const {
    if (!graph) throw kiv_exception("getGraphEdges() - NULL graph pointer input");
    const bool bMirror = !bDirected && g.unimodal();
    for (const TiXmlElement* edge = graph->FirstChildElement("edge"); edge; edge = edge->NextSiblingElement("edge")) {
      const std::string* source = edge->Attribute(std::string("source"));
      if (!source) throw kiv_exception("getGraphEdges() - an XML edge does not have a 'source' attribute");
      const std::string* target = edge->Attribute(std::string("target"));
      if (!target) throw kiv_exception("getGraphEdges() - an XML edge does not have an 'alter' attribute");
      const auto invalid = [&](const char* what) {
        return kiv_exception("getGraphEdges() - XML edge (" + *source + "," + *target + ") has invalid " + what);
      };
      NodeMap::const_iterator s = srcMap.find(*source);
      if (s == srcMap.end()) throw invalid("'source' node");
      NodeMap::const_iterator t = targetMap.find(*target);
      if (t == targetMap.end()) throw invalid("'target' node");
      if (!edge->Attribute(std::string("type"))) throw invalid("'type'");
      const std::string* value = edge->Attribute(std::string("value"));
      const float x = value ? kiv::util::decimalWeight(*value) : 1.0f;
      const index_type row = static_cast<index_type>(s->second);
      const index_type col = static_cast<index_type>(t->second);
      getGraphEdgeProperties(g.addEdge(row, col, EdgePayload(x)), edge);
      if (bMirror) getGraphEdgeProperties(g.addEdge(col, row, EdgePayload(x)), edge);
    }
  }

  void getProperties(CAttributes& attribs, const TiXmlElement* elem) const {
    kiv::netxml::getProperties(attribs, elem);
  }

  // Adds the caller's context to a failure on its way up.
  [[noreturn]] static void rethrow(kiv_exception& e, const std::string& context) { kiv::torvex::rethrow(e, context); }

 private:
  static typename NetType::NodeSetIterator existingNodeSet(NetType& net, kiv::EMetaMatrix type) {
    typename NetType::NodeSetIterator ns = net.getNodeSet(CNodeSet::ID(type));
    if (ns == net.nodeSets().end())
      throw kiv_exception("getGraph() - nodeset '" + kiv::util::mapType(type) + "' does not exist in the network");
    return ns;
  }

  TiXmlDocument _doc;
  bool _bVerbose;
};

#endif
