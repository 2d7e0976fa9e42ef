// Small element helpers that the binder's writing and reading steps share.
#ifndef KIV_NETXMLELEMENT_H
#define KIV_NETXMLELEMENT_H

#include <tinyxml.h>

#include "common.h"

namespace kiv {
namespace netxml {

TiXmlElement* appendElement(TiXmlNode* parent, const char* name);

// The first child element of that name, appended when there is none.
TiXmlElement* childElement(TiXmlElement* parent, const char* name);

// The text of an attribute for the class-word mapping, null when absent.
const char* attributeText(const TiXmlElement* elem, const char* name);

// The class of a nodeset element; class none (an absent type) is refused.
EMetaMatrix nodesetType(const TiXmlElement* nodeset);

}  // namespace netxml
}  // namespace kiv

#endif
