// The binder's writing steps that do not depend on the network type: node
// sets, the nodeset elements of a graph's classes, and properties.
#ifndef KIV_NETXMLWRITE_H
#define KIV_NETXMLWRITE_H

#include <tinyxml.h>

#include <string>
#include <vector>

#include "attribute.h"
#include "nodeset.h"

namespace kiv {
namespace netxml {

// The declaration and the empty root element.
void appendHeader(TiXmlDocument& doc);

// Appends the nodeset element of ns to nodes, with each node's properties
// when bProperties is set.
void setNodeSet(TiXmlElement* nodes, const CNodeSet& ns, bool bProperties);

// The first nodeset element of the class of nsid, names ignored.
TiXmlElement* getNodeSet(const TiXmlElement* metaMatrix, const CNodeSet::ID& nsid);

// The nodeset element of the class of nsid, added with n numbered nodes
// when there is none.
TiXmlElement* setNodeSet(TiXmlElement* metaMatrix, const CNodeSet::ID& nsid, int n);

// The ids of the node children of a nodeset element, in document order.
std::vector<std::string> nodeIds(const TiXmlElement* nodeset);

// Appends attributes other than id and title as one properties element.
void setProperties(TiXmlElement* elem, const CAttributes& attributes);

}  // namespace netxml
}  // namespace kiv

#endif
