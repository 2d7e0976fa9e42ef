#include "load/storabletext.h"

#include <string>

#include "common/runexit.h"
#include "load/importnodes.h"

namespace torvex {
namespace load {

namespace {

bool holdsZero(const std::string& text) { return text.find('\0') != std::string::npos; }

// The text as the file wrote it, so that the report can be printed.
std::string shown(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\0' ? std::string("&#x00;") : std::string(1, c);
  return out;
}

// What in the properties holds a zero byte, or the empty text. Only a text
// value can hold one.
std::string zeroInProperties(const CAttributes& properties) {
  for (const CAttribute& property : properties) {
    // The read-only name stops at the first zero byte.
    const std::string& name = const_cast<CAttribute&>(property).name();
    if (holdsZero(name)) return "the name of property " + shown(name);
    if (property.data().type() == CData::STRING && holdsZero(property.data().toString(0)))
      return "the value of property " + shown(name);
  }
  return "";
}

std::string nodeName(const CNodeSet& set, int position) {
  return EMM2nodeType(set.type()) + " " + shown(set.node(position).id());
}

[[noreturn]] void refuse(const std::string& what, const std::string& where) {
  failRun(what + " holds a zero byte in " + where + ", which the store cannot keep; nothing was stored\n");
}

}  // namespace

void requireStorableText(const CNetwork& net) {
  for (const CNodeSet& set : net.nodeSets()) {
    for (int i = 0; i < set.size(); ++i) {
      if (holdsZero(set.node(i).id())) refuse("Node " + nodeName(set, i), "its identifier");
      const std::string where = zeroInProperties(set.node(i).attributes());
      if (!where.empty()) refuse("Node " + nodeName(set, i), where);
    }
  }
  for (const CGraph& graph : net.graphs()) {
    const CNodeSet& rowSet = *net.getNodeSet(graph.rowNodeSet());
    const CNodeSet& colSet = *net.getNodeSet(graph.colNodeSet());
    for (index_type r = 0; r < graph.rows(); ++r) {
      for (CGraph::const_iterator e = graph.beginEdges(r); e != graph.endEdges(r); ++e) {
        const std::string where = zeroInProperties(e->data().attr());
        if (!where.empty()) refuse("Edge from " + nodeName(rowSet, r) + " to " + nodeName(colSet, e->alter()), where);
      }
    }
  }
}

}  // namespace load
}  // namespace torvex
