// The edge payload and the graph and network types that both programs use.
#ifndef TORVEX_NETXML2_H
#define TORVEX_NETXML2_H

#include "attribute.h"
#include "graph.h"
#include "net.h"
#include "netxml.h"
#include "torvexwriter.h"

// An edge: a weight and attributes.
class CAttrEdge {
 public:
  CAttrEdge() : _value(0.0f) {}
  explicit CAttrEdge(float x) : _value(x) {}
  CAttrEdge(const CAttrEdge&) = default;
  CAttrEdge(CAttrEdge&&) noexcept = default;
  CAttrEdge& operator=(const CAttrEdge&) = default;
  CAttrEdge& operator=(CAttrEdge&&) noexcept = default;
  virtual ~CAttrEdge() = default;

  CAttributes& attr() { return _attr; }
  CAttributes attr() const { return _attr; }
  // The attributes without a copy, for the writers, which only read them.
  static const CAttributes& attrOf(const CAttrEdge& e) { return e._attr; }
  operator float() const { return _value; }

 private:
  CAttributes _attr;
  float _value;
};

typedef CSparseGraphT<CAttrEdge, CAttrEdge> CGraph;
typedef CNetworkT<CGraph> CNetwork;

// The binder both programs use: it carries every edge's attributes as the
// edge element's properties.
class CTorvex : public CNetXmlT<CNetwork> {
 public:
  CTorvex() {}
  virtual ~CTorvex() {}

 protected:
  void getGraphEdgeProperties(EdgeIterator e, const TiXmlElement* edge) const override {
    getProperties(e->data().attr(), edge);
  }
  void setGraphEdgeProperties(TiXmlElement* edge, ConstEdgeIterator e) override {
    setProperties(edge, CAttrEdge::attrOf(e->data()));
  }
};

// The stream writer of the same files: every edge's attributes as the edge
// element's properties.
class CTorvexWriter : public CTorvexWriterT<CNetwork> {
 protected:
  const CAttributes* edgeProperties(ConstEdgeIterator e) const override { return &CAttrEdge::attrOf(e->data()); }
};

#endif
