/*
 * Writes node sets and attributes into a TinyXML tree and finds node sets already in it. One
 * setNodeSet writes the nodes of a CNodeSet, while the other makes sure that a MetaMatrix has a
 * nodeset of a given type, asking getNodeSet first. New elements are linked to their parent before
 * they are filled, so an exception midway leaves what was written so far in the tree.
 */
#include "netxmlwrite.h"

#include "netxmlelement.h"
#include "torvexformat.h"

namespace kiv {
namespace netxml {

// Expects an empty document: both nodes go at the end, and an XML declaration has to come first.
void appendHeader(TiXmlDocument& doc) {
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
  doc.LinkEndChild(new TiXmlElement("Vellomark"));
}

// Adds a new nodeset each time without looking for one of the same type. An unnamed set gets its
// type as id, since getNodeSet refuses a nodeset that has no id attribute.
void setNodeSet(TiXmlElement* nodes, const CNodeSet& ns, bool bProperties) {
  if (!nodes) throw kiv_exception("setNodeSet() - NULL nodes pointer input");
  TiXmlElement* nodeset = appendElement(nodes, "nodeset");
  const std::string type = ns.strType();
  nodeset->SetAttribute(std::string("type"), type);
  nodeset->SetAttribute(std::string("id"), ns.name().empty() ? type : ns.name());
  for (int i = 0; i < ns.size(); ++i) {
    const CNode& n = ns.node(i);
    // Checked before the node element is made, so no node without an id gets into the tree; the
    // nodes before it stay.
    if (n.id().empty()) throw kiv_exception(torvex::emptyNodeIdMessage(i, type));
    TiXmlElement* node = appendElement(nodeset, "node");
    node->SetAttribute(std::string("id"), n.id());
    if (!n.title().empty()) node->SetAttribute(std::string("title"), n.title());
    if (bProperties) {
      try {
        setProperties(node, n.attributes());
      } catch (kiv_exception& e) {
        torvex::rethrow(e, torvex::nodePropertiesMessage(type));
      }
    }
  }
}

// Returns the first nodeset whose type matches; the name in nsid is not compared. Every nodeset
// passed on the way, the match included, must have a usable type and an id, or an exception is
// thrown. Those after the match are not looked at.
TiXmlElement* getNodeSet(const TiXmlElement* metaMatrix, const CNodeSet::ID& nsid) {
  const TiXmlElement* nodes = metaMatrix ? metaMatrix->FirstChildElement("nodes") : nullptr;
  if (!nodes) return nullptr;
  for (const TiXmlElement* ns = nodes->FirstChildElement("nodeset"); ns; ns = ns->NextSiblingElement()) {
    const EMetaMatrix type = nodesetType(ns);
    if (!ns->Attribute(std::string("id"))) throw kiv_exception("getNodeset() - <nodeset> has no 'id' attribute");
    if (type == nsid.type()) return const_cast<TiXmlElement*>(ns);
  }
  return nullptr;
}

// A nodeset of that type already there is returned as it is, whatever its number of nodes.
// Otherwise a new one gets n nodes with their positions as ids: n = 3 gives 0, 1 and 2.
TiXmlElement* setNodeSet(TiXmlElement* metaMatrix, const CNodeSet::ID& nsid, int n) {
  if (!metaMatrix) return nullptr;
  // Made before the search, so that there is a parent to append to when nothing is found.
  TiXmlElement* nodes = childElement(metaMatrix, "nodes");
  if (TiXmlElement* found = getNodeSet(metaMatrix, nsid)) return found;
  TiXmlElement* nodeset = appendElement(nodes, "nodeset");
  nodeset->SetAttribute(std::string("id"), nsid.name());
  nodeset->SetAttribute(std::string("type"), nsid.strType());
  for (int k = 0; k < n; ++k) appendElement(nodeset, "node")->SetAttribute(std::string("id"), util::toString(k));
  return nodeset;
}

// The ids come in document order, repeated ones included, so an index into the result is the
// node's position. An empty id is accepted, a missing one is not. The nodeset must not be null.
std::vector<std::string> nodeIds(const TiXmlElement* nodeset) {
  std::vector<std::string> ids;
  for (const TiXmlElement* n = nodeset->FirstChildElement("node"); n; n = n->NextSiblingElement("node")) {
    const std::string* id = n->Attribute(std::string("id"));
    if (!id) {
      const std::string* name = nodeset->Attribute(std::string("id"));
      throw kiv_exception("setNetworks() - nodeset '" + (name ? *name : std::string()) +
                          "' has a <node> with no 'id' attribute");
    }
    ids.push_back(*id);
  }
  return ids;
}

void setProperties(TiXmlElement* elem, const CAttributes& attributes) {
  if (!elem) throw kiv_exception("setProperties() - NULL elem passed as input");
  // An existing properties element is reused and its entries stay; the new ones go behind them.
  TiXmlElement* properties = elem->FirstChildElement("properties");
  for (const CAttribute& a : attributes) {
    // The modifiable accessor gives the whole name, zero bytes included;
    // nothing is changed through it.
    const std::string& name = const_cast<CAttribute&>(a).name();
    if (!torvex::isProperty(name)) continue;
    // Type and text are worked out before anything is appended, so a failure here leaves no
    // half-written property.
    const char* type = torvex::propertyType(a.data());
    const std::string value = torvex::propertyText(a.data());
    // Made only once there is something to put in it, so an element whose attributes are all
    // skipped gets no empty properties child.
    if (!properties) properties = appendElement(elem, "properties");
    TiXmlElement* property = appendElement(properties, "property");
    property->SetAttribute(std::string("name"), name);
    property->SetAttribute(std::string("type"), std::string(type));
    property->SetAttribute(std::string("value"), value);
  }
}

}  // namespace netxml
}  // namespace kiv
