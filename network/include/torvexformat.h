// What a Torvex file says about a network, apart from how it is laid out:
// which attributes become properties, how values and weights read, how a
// graph is named, and the failures a writer reports. Both the document
// binder and the stream writer take these decisions from here.
#ifndef KIV_TORVEXFORMAT_H
#define KIV_TORVEXFORMAT_H

#include <string>
#include <string_view>

#include "common.h"
#include "graph.h"

namespace kiv {
namespace torvex {

// Wrapping messages of the writing steps.
extern const char kNodesFailed[];     // a failure while writing the node sets
extern const char kNetworksFailed[];  // a failure while writing the graphs
extern const char kIllegalProperty[];

// Adds the caller's context to a failure on its way up: the current message
// goes onto the stack and context takes its place.
[[noreturn]] void rethrow(kiv_exception& e, const std::string& context);

// The graph's name, or "row word x column word" when it has none.
std::string graphId(const IGraph::ID& gid);

// False for the names a node carries as its own id and title.
inline bool isProperty(std::string_view name) { return name != "id" && name != "title"; }

// The type word of a property holding data; a value of no type is refused.
const char* propertyType(const CData& data);
// The text of the property: data's first element.
std::string propertyText(const CData& data);

// An edge weight as the file carries it.
inline std::string weightText(float weight) { return util::toString(static_cast<double>(weight)); }

std::string emptyNodeIdMessage(int index, const std::string& classWord);
std::string nodePropertiesMessage(const std::string& classWord);
std::string graphNodeSetsMessage(const std::string& graphId);
std::string graphEdgesMessage(const std::string& graphId);
// An entry whose row or column lies past its node set, which shrank after
// the graph was added.
std::string unplacedEdgeMessage(index_type row, index_type col);

}  // namespace torvex
}  // namespace kiv

#endif
