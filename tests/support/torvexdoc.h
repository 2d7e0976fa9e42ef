// Small Torvex files for tests, written around the elements they care about.
#ifndef TESTS_SUPPORT_TORVEXDOC_H
#define TESTS_SUPPORT_TORVEXDOC_H

#include <string>

namespace testsupport {

// A Torvex document of one MetaMatrix around the given content of its nodes
// and, when not empty, of its networks element.
std::string torvexDocument(const std::string& nodes, const std::string& networks = "");

}  // namespace testsupport

#endif
