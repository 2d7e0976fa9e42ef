// Helpers shared by the tests of the Torvex binding.
#ifndef NETXMLTEST_H
#define NETXMLTEST_H

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "netxml2.h"
#include "torvexprinter.h"

// A failure as the caller sees it: the message, then the stack newest first.
inline std::vector<std::string> failureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const kiv_exception& e) {
    std::vector<std::string> all(1, e.what());
    all.insert(all.end(), e.stack().begin(), e.stack().end());
    return all;
  }
  return std::vector<std::string>(1, "<no kiv_exception>");
}

inline std::string printed(const TiXmlDocument& doc) {
  std::ostringstream out;
  kiv::printTorvex(out, doc);
  return out.str();
}

#endif
