#include "load/storabletext.h"

#include <string>

#include "common/zerobyte.h"

namespace torvex {
namespace load {

namespace {

// What in the properties holds a zero byte, or the empty text. Only a text
// value can hold one.
std::string zeroInProperties(const CAttributes& properties) {
  for (const CAttribute& property : properties) {
    // The read-only name stops at the first zero byte.
    const std::string& name = const_cast<CAttribute&>(property).name();
    if (holdsZero(name)) return "the name of property " + shownAsWritten(name);
    if (property.data().type() == CData::STRING && holdsZero(property.data().toString(0)))
      return "the value of property " + shownAsWritten(name);
  }
  return "";
}

}  // namespace

void requireStorableText(const CNetwork& net) {
  for (const CNodeSet& set : net.nodeSets()) {
    for (int i = 0; i < set.size(); ++i) {
      if (holdsZero(set.node(i).id()))
        refuseZeroByte("Node " + reportedNodeName(set, i), "its identifier", "nothing was stored");
      const std::string where = zeroInProperties(set.node(i).attributes());
      if (!where.empty()) refuseZeroByte("Node " + reportedNodeName(set, i), where, "nothing was stored");
    }
  }
  for (const CGraph& graph : net.graphs()) {
    const CNodeSet& rowSet = *net.getNodeSet(graph.rowNodeSet());
    const CNodeSet& colSet = *net.getNodeSet(graph.colNodeSet());
    for (index_type r = 0; r < graph.rows(); ++r) {
      for (CGraph::const_iterator e = graph.beginEdges(r); e != graph.endEdges(r); ++e) {
        const std::string where = zeroInProperties(e->data().attr());
        if (!where.empty())
          refuseZeroByte("Edge from " + reportedNodeName(rowSet, r) + " to " + reportedNodeName(colSet, e->alter()),
                         where, "nothing was stored");
      }
    }
  }
}

}  // namespace load
}  // namespace torvex
