/*
 * Glues the caller's markup unescaped between fixed tags, so special characters in text must
 * already be written as XML entities.
 */
#include "torvexdoc.h"

namespace testsupport {

std::string torvexDocument(const std::string& nodes, const std::string& networks) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
         "<Vellomark><MetaMatrix><nodes>" +
         nodes + "</nodes>" + (networks.empty() ? "" : "<networks>" + networks + "</networks>") +
         "</MetaMatrix></Vellomark>\n";
}

}  // namespace testsupport
