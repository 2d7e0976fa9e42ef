/*
 * Supplies message texts and value conversions: graph labels, property types and property texts.
 * The message builders only return strings; throwing is left to their callers.
 */
#include "torvexformat.h"

namespace kiv {
namespace torvex {

const char kNodesFailed[] = "append() - could not create <nodesets> element";
const char kNetworksFailed[] = "append() - could not create <networks> element";
const char kIllegalProperty[] = "setProperty() - illegal property type";

// The old message must be pushed before what(context) replaces it, or it would be lost.
void rethrow(kiv_exception& e, const std::string& context) {
  e.pushStack(e.what());
  e.what(context);
  throw e;
}

// A graph without a name goes by its class word.
std::string graphId(const IGraph::ID& gid) { return gid.name().empty() ? gid.strType() : gid.name(); }

// The four numeric types share the word "double", so the original width can't be told from it.
// Other types throw.
const char* propertyType(const CData& data) {
  switch (data.type()) {
    case CData::SHORT:
    case CData::INT:
    case CData::FLOAT:
    case CData::DOUBLE: return "double";
    case CData::STRING: return "string";
    default: throw kiv_exception(kIllegalProperty);
  }
}

// Takes just the element at index 0. It doesn't reject types itself; propertyType() does that.
std::string propertyText(const CData& data) {
  return data.type() == CData::STRING ? data.toString(0) : util::toString(data(0));
}

std::string emptyNodeIdMessage(int index, const std::string& classWord) {
  return "setNodeSet() - node " + util::toString(index) + " of nodeset '" + classWord + "' does not have an id";
}

std::string nodePropertiesMessage(const std::string& classWord) {
  return "setNodeSet() - failed to set properties for nodeset '" + classWord + "'";
}

std::string graphNodeSetsMessage(const std::string& graphId) {
  return "graphNodeSets() - could not create row or column nodeset for graph " + graphId;
}

std::string graphEdgesMessage(const std::string& graphId) {
  return "setNetworks() - failed to set edges for graph '" + graphId + "'";
}

std::string unplacedEdgeMessage(index_type row, index_type col) {
  return "setGraphEdges() - edge (" + util::toString(row) + "," + util::toString(col) + ") has no node in its nodesets";
}

}  // namespace torvex
}  // namespace kiv
