/*
 * Picks the parts of a network out of a TinyXML tree: the MetaMatrix element, a graph's id and
 * types, an element's properties and the index of each node id. Input that breaks a rule ends in a
 * kiv_exception, while an absent MetaMatrix or properties element is an ordinary result. Trees can
 * also be copied for use apart from their document.
 */
#include "netxmlread.h"

#include <utility>
#include <vector>

#include "netxmlelement.h"
#include "torvexformat.h"

namespace kiv {
namespace netxml {

namespace {

// Names and values travel as std::string, which keeps a value whole past a zero byte. The caller
// owns the new element.
TiXmlElement* copyElement(const TiXmlElement& src) {
  TiXmlElement* e = new TiXmlElement(src.ValueStr());
  for (const TiXmlAttribute* a = src.FirstAttribute(); a; a = a->Next()) e->SetAttribute(a->NameTStr(), a->ValueStr());
  return e;
}

}  // namespace

// Looks at the top level first, then among the children of the first top-level element, and no
// deeper. The result is null if neither has one, and otherwise still belongs to doc.
TiXmlElement* firstMetaMatrix(const TiXmlDocument& doc) {
  const TiXmlElement* mm = doc.FirstChildElement("MetaMatrix");
  if (!mm) {
    const TiXmlElement* root = doc.FirstChildElement();
    mm = root ? root->FirstChildElement("MetaMatrix") : nullptr;
  }
  return const_cast<TiXmlElement*>(mm);
}

// TinyXML's own copies pass values as C texts and so cut them at a zero
// byte. Built without recursion, whatever the depth.
TiXmlElement* copyTree(const TiXmlElement& src) {
  TiXmlElement* top = copyElement(src);
  // Each pair is a source element and its copy whose children are yet to be copied. A copy is
  // linked to its parent before it is queued, so top owns the whole tree. Subtrees are taken last
  // first, but the children of one parent are linked in a single pass and keep their order.
  std::vector<std::pair<const TiXmlElement*, TiXmlElement*> > pending(1, std::make_pair(&src, top));
  while (!pending.empty()) {
    const TiXmlElement* from = pending.back().first;
    TiXmlElement* to = pending.back().second;
    pending.pop_back();
    for (const TiXmlNode* c = from->FirstChild(); c; c = c->NextSibling()) {
      if (const TiXmlElement* e = c->ToElement()) {
        TiXmlElement* copy = copyElement(*e);
        to->LinkEndChild(copy);
        pending.push_back(std::make_pair(e, copy));
      } else {
        to->LinkEndChild(c->Clone());
      }
    }
  }
  return top;
}

// The match is exact, case included: "sourceType" is found, "sourcetype" is not.
bool readsAttribute(const std::string& name) {
  static const std::string kRead[] = {"id",     "title",  "type",       "name",       "value",
                                      "source", "target", "sourceType", "targetType", "isDirected"};
  for (const std::string& r : kRead)
    if (name == r) return true;
  return false;
}

IGraph::ID getGraphId(const TiXmlElement* graph) {
  if (!graph) throw kiv_exception("getGraphId() - NULL elemGraph input parameter");
  IGraph::ID gid;
  const std::string* name = graph->Attribute(std::string("id"));
  if (!name) throw kiv_exception("getGraphId() - <graph> has NULL 'id'");
  // Set before the types are parsed, so that the message of a failure there can name the graph.
  gid.name(*name);
  try {
    gid.rowType(util::mapType(attributeText(graph, "sourceType")));
    gid.colType(util::mapType(attributeText(graph, "targetType")));
  } catch (kiv_exception& e) {
    torvex::rethrow(e, "getGraphId() - could not parse source or target type for graph " + gid.toString());
  }
  return gid;
}

// Earlier contents of attribs are dropped even when elem has no properties. A throw part way
// leaves the properties added so far.
void getProperties(CAttributes& attribs, const TiXmlElement* elem) {
  if (!elem) throw kiv_exception("getProperties() - NULL elem pointer passed in");
  attribs.clear();
  const TiXmlElement* properties = elem->FirstChildElement("properties");
  if (!properties) return;
  for (const TiXmlElement* p = properties->FirstChildElement(); p; p = p->NextSiblingElement()) {
    const std::string* name = p->Attribute(std::string("name"));
    if (!name) throw kiv_exception("getNodeset() - XML <property> does not have 'name' attribute");
    const std::string* type = p->Attribute(std::string("type"));
    if (!type) throw kiv_exception("getNodeset() - XML <property> does not have 'type' attribute");
    const std::string* value = p->Attribute(std::string("value"));
    // A type other than double, float or string keeps this default value and is still added under
    // its name. A missing value reads as 0.0 or as an empty string.
    CData data;
    if (*type == "double" || *type == "float")
      data = CData(value ? util::toDouble(*value) : 0.0);
    else if (*type == "string")
      data = CData(value ? *value : std::string());
    if (attribs.add(*name, std::move(data)) == attribs.end())
      throw kiv_exception("getProperties() - could not add attribute '" + *name + "' to attributes");
  }
}

// The map is not cleared first, so entries already in it stay unless an id here replaces them.
void nodeMap(const CNodeSet& ns, NodeMap& map) {
  for (int i = 0; i < ns.size(); ++i) {
    const std::string& id = ns.node(i).id();
    if (id.empty())
      throw kiv_exception("getGraph() - node " + util::toString(i) + " in network nodeset '" + ns.strType() +
                          "' has no 'id' attribute");
    map[id] = i;  // a repeated id names its later node
  }
}

}  // namespace netxml
}  // namespace kiv
