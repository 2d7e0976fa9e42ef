// The binder's reading steps that do not depend on the network type.
#ifndef KIV_NETXMLREAD_H
#define KIV_NETXMLREAD_H

#include <tinyxml.h>

#include <map>
#include <string>

#include "attribute.h"
#include "graph.h"
#include "nodeset.h"

namespace kiv {
namespace netxml {

// Node id to node index, over one node set.
typedef std::map<std::string, int> NodeMap;

// The first MetaMatrix at document level, else the first one under the
// root element.
TiXmlElement* firstMetaMatrix(const TiXmlDocument& doc);

// A deep copy that keeps every byte of names and values.
TiXmlElement* copyTree(const TiXmlElement& src);

// True for the names of the attributes that the reading steps look at.
bool readsAttribute(const std::string& name);

// The identity of a graph element: its classes and its name.
IGraph::ID getGraphId(const TiXmlElement* graph);

// The first properties child of elem as attributes, in place of attribs.
void getProperties(CAttributes& attribs, const TiXmlElement* elem);

// The ids of ns to their indices; a node without an id is refused.
void nodeMap(const CNodeSet& ns, NodeMap& map);

}  // namespace netxml
}  // namespace kiv

#endif
