/*
 * Writes node sets and their properties as a stream of emitter calls, without building a tree
 * first. Node properties go through writeProperties(), which can also serve other attribute lists.
 * Graphs refer to node sets by their index in a shared list, and graphNodeSet() extends that list
 * when no entry has the wanted type. Bad input is reported by exception, possibly after part of
 * the output has been emitted.
 */
#include "torvexwriter.h"

namespace kiv {
namespace torvexwrite {

void writeNodeSet(CTorvexEmitter& em, const CNodeSet& ns) {
  em.beginElement("nodeset");
  const std::string type = ns.strType();
  em.attribute("type", type);
  // A set without a name takes its type as id.
  em.attribute("id", ns.name().empty() ? type : ns.name());
  for (int i = 0; i < ns.size(); ++i) {
    const CNode& n = ns.node(i);
    if (n.id().empty()) throw kiv_exception(torvex::emptyNodeIdMessage(i, type));
    em.beginElement("node");
    em.attribute("id", n.id());
    if (!n.title().empty()) em.attribute("title", n.title());
    try {
      writeProperties(em, n.attributes());
    } catch (kiv_exception& e) {
      torvex::rethrow(e, torvex::nodePropertiesMessage(type));
    }
    em.endElement();
  }
  em.endElement();
}

void writeProperties(CTorvexEmitter& em, const CAttributes& attributes) {
  bool bOpen = false;
  for (const CAttribute& a : attributes) {
    // The modifiable accessor gives the whole name, zero bytes included;
    // nothing is changed through it.
    const std::string& name = const_cast<CAttribute&>(a).name();
    if (!torvex::isProperty(name)) continue;
    // Looked up before the silent check, so an exception from it surfaces even when nothing is
    // written.
    const char* type = torvex::propertyType(a.data());
    if (em.silent()) continue;
    // The enclosing element opens at the first property written, so a list without one leaves no
    // empty "properties" element.
    if (!bOpen) {
      em.beginElement("properties");
      bOpen = true;
    }
    em.beginElement("property");
    em.attribute("name", name);
    em.attribute("type", type);
    em.attribute("value", torvex::propertyText(a.data()));
    em.endElement();
  }
  if (bOpen) em.endElement();
}

namespace {

// The first element of the class of nsid, as the document's lookup finds
// it: an element of class none on the way is refused, whatever the class.
std::size_t findNodeSet(const std::vector<CNodesetRef>& refs, const CNodeSet::ID& nsid) {
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (refs[i].type == MMNONE)
      throw kiv_exception("getNodeset() - could not map type '" + util::mapType(MMNONE) + "'");
    if (refs[i].type == nsid.type()) return i;
  }
  return refs.size();
}

}  // namespace

// Returns an index, which stays valid when refs grows. With two entries and no match, n = 3 writes
// nodes "0", "1" and "2", appends an entry holding these ids and a null pointer, and returns 2. On
// a match, n is ignored.
std::size_t graphNodeSet(CTorvexEmitter& em, std::vector<CNodesetRef>& refs, const CNodeSet::ID& nsid, int n) {
  const std::size_t found = findNodeSet(refs, nsid);
  if (found < refs.size()) return found;
  em.beginElement("nodeset");
  em.attribute("id", nsid.name());
  CNodesetRef added{nsid.type(), nullptr, std::vector<std::string>()};
  em.attribute("type", nsid.strType());
  for (int k = 0; k < n; ++k) {
    added.numbered.push_back(util::toString(k));
    em.beginElement("node");
    em.attribute("id", added.numbered.back());
    em.endElement();
  }
  em.endElement();
  refs.push_back(std::move(added));
  return refs.size() - 1;
}

}  // namespace torvexwrite
}  // namespace kiv
