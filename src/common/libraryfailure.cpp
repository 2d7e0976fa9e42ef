#include "common/libraryfailure.h"

#include <string>

#include "common/runexit.h"

namespace torvex {

void failRun(const kiv_exception& e) {
  std::string text = std::string(e.what()) + "\n";
  for (const std::string& earlier : e.stack()) text += "   " + earlier + "\n";
  failRun(text);
}

}  // namespace torvex
