// The stream writer: writes a network as a Torvex file while it walks the
// network, with no document in between. Its bytes are those of the binder's
// document (CNetXmlT::set) printed by printTorvex, and it refuses the same
// networks with the same failures; a refusal may come after part of the
// file has been written.
#ifndef KIV_TORVEXWRITER_H
#define KIV_TORVEXWRITER_H

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "attribute.h"
#include "common.h"
#include "graph.h"
#include "nodeset.h"
#include "torvexemitter.h"
#include "torvexformat.h"

namespace kiv {
namespace torvexwrite {

// A nodeset element as the writer has written it, in the order of the
// document: the class, and the ids of its nodes by index, taken from the
// network's node set or, for a set added for a graph, numbered from 0.
struct CNodesetRef {
  EMetaMatrix type;
  const CNodeSet* set;
  std::vector<std::string> numbered;

  int size() const { return set ? set->size() : static_cast<int>(numbered.size()); }
  const std::string& id(int i) const { return set ? set->node(i).id() : numbered[static_cast<std::size_t>(i)]; }
};

// The nodeset element of ns with its nodes and their properties.
void writeNodeSet(CTorvexEmitter& em, const CNodeSet& ns);

// Attributes other than id and title as one properties element.
void writeProperties(CTorvexEmitter& em, const CAttributes& attributes);

// The position in refs of the nodeset element of the class of nsid; when
// there is none, one of n numbered nodes is written and added.
std::size_t graphNodeSet(CTorvexEmitter& em, std::vector<CNodesetRef>& refs, const CNodeSet::ID& nsid, int n);

}  // namespace torvexwrite
}  // namespace kiv

template <class NetType>
class CTorvexWriterT {
 public:
  typedef typename NetType::GraphIterator::value_type GraphType;
  typedef typename GraphType::const_iterator ConstEdgeIterator;

  CTorvexWriterT() {}
  CTorvexWriterT(const CTorvexWriterT&) = delete;
  CTorvexWriterT& operator=(const CTorvexWriterT&) = delete;
  virtual ~CTorvexWriterT() {}

  // Writes the Torvex file of net to out. Throws kiv_exception for a
  // network the format cannot carry; out's state is the caller's to test.
  void write(std::ostream& out, const NetType& net) { walk(&out, net); }

  // Throws what write would throw for net, without writing anything: a
  // caller that must not touch its output for a refused network asks first.
  void check(const NetType& net) { walk(nullptr, net); }

 protected:
  // The attributes written as the properties of the stored entry e; null
  // when edges carry none.
  virtual const CAttributes* edgeProperties(ConstEdgeIterator e) const {
    (void)e;
    return nullptr;
  }

 private:
  // Writes to out, or with a silent emitter when out is null, which skips
  // the making of every text that cannot fail.
  void walk(std::ostream* out, const NetType& net) {
    using namespace kiv::torvexwrite;
    kiv::CTorvexEmitter em(out);
    em.declaration("1.0", "UTF-8", "yes");
    em.beginElement("Vellomark");
    em.beginElement("MetaMatrix");
    std::vector<CNodesetRef> refs;
    std::vector<std::pair<std::size_t, std::size_t> > graphSets;
    std::unique_ptr<kiv_exception> lookupFailure;
    em.beginElement("nodes");
    try {
      for (const CNodeSet& ns : net.nodeSets()) {
        writeNodeSet(em, ns);
        refs.push_back(CNodesetRef{ns.type(), &ns, std::vector<std::string>()});
      }
    } catch (kiv_exception& e) {
      kiv::torvex::rethrow(e, kiv::torvex::kNodesFailed);
    }
    // The document gets a graph's missing nodeset elements while it writes
    // the graphs, at the end of nodes; here they must come before nodes ends.
    // A lookup that fails is held back until the graphs before it are
    // written, where the document meets it.
    for (const GraphType& g : net.graphs()) {
      try {
        try {
          const std::size_t row = graphNodeSet(em, refs, g.rowNodeSet(), g.rows());
          const std::size_t col = graphNodeSet(em, refs, g.colNodeSet(), g.cols());
          graphSets.push_back(std::make_pair(row, col));
        } catch (kiv_exception& e) {
          kiv::torvex::rethrow(e, kiv::torvex::graphNodeSetsMessage(kiv::torvex::graphId(g.id())));
        }
      } catch (kiv_exception& e) {
        lookupFailure.reset(new kiv_exception(e));
        break;
      }
    }
    em.endElement();
    em.beginElement("networks");
    try {
      std::size_t i = 0;
      for (const GraphType& g : net.graphs()) {
        if (i == graphSets.size()) throw *lookupFailure;
        writeGraph(em, g, refs[graphSets[i].first], refs[graphSets[i].second]);
        ++i;
      }
    } catch (kiv_exception& e) {
      kiv::torvex::rethrow(e, kiv::torvex::kNetworksFailed);
    }
    em.endElement();
    em.endElement();
    em.endElement();
    em.finish();
  }

  void writeGraph(kiv::CTorvexEmitter& em, const GraphType& g, const kiv::torvexwrite::CNodesetRef& rows,
                  const kiv::torvexwrite::CNodesetRef& cols) {
    em.beginElement("graph");
    const std::string sourceType = kiv::util::mapType(g.rowType());
    const std::string targetType = kiv::util::mapType(g.colType());
    em.attribute("sourceType", sourceType);
    em.attribute("targetType", targetType);
    em.attribute("id", kiv::torvex::graphId(g.id()));
    try {
      for (index_type r = 0; r < g.rows(); ++r) {
        for (ConstEdgeIterator it = g.beginEdges(r); it != g.endEdges(r); ++it) {
          if (r >= rows.size() || it->alter() < 0 || it->alter() >= cols.size())
            throw kiv_exception(kiv::torvex::unplacedEdgeMessage(r, it->alter()));
          if (!em.silent()) {
            em.beginElement("edge");
            em.attribute("source", rows.id(r));
            em.attribute("target", cols.id(it->alter()));
            em.attribute("type", "double");
            em.attribute("value", kiv::torvex::weightText(static_cast<float>(it->data())));
          }
          if (const CAttributes* attributes = edgeProperties(it)) kiv::torvexwrite::writeProperties(em, *attributes);
          em.endElement();
        }
      }
    } catch (kiv_exception& e) {
      kiv::torvex::rethrow(e, kiv::torvex::graphEdgesMessage(kiv::torvex::graphId(g.id())));
    }
    em.endElement();
  }
};

#endif
