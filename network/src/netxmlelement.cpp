/*
 * Finds or adds child elements in a TinyXML tree and reads attributes from it, with null for a
 * missing attribute.
 */
#include "netxmlelement.h"

#include <string>

namespace kiv {
namespace netxml {

TiXmlElement* appendElement(TiXmlNode* parent, const char* name) {
  // LinkEndChild takes ownership, so the tree frees the new element and callers must not delete
  // it.
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

TiXmlElement* childElement(TiXmlElement* parent, const char* name) {
  TiXmlElement* child = parent->FirstChildElement(name);
  return child ? child : appendElement(parent, name);
}

// The text belongs to the element, so it must not be kept beyond the attribute's life.
const char* attributeText(const TiXmlElement* elem, const char* name) {
  const std::string* value = elem->Attribute(std::string(name));
  return value ? value->c_str() : nullptr;
}

EMetaMatrix nodesetType(const TiXmlElement* nodeset) {
  const EMetaMatrix type = util::mapType(attributeText(nodeset, "type"));
  if (type == MMNONE) throw kiv_exception("getNodeset() - could not map type '" + util::mapType(MMNONE) + "'");
  return type;
}

}  // namespace netxml
}  // namespace kiv
