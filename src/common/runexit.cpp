#include "common/runexit.h"

#include <iostream>

namespace torvex {

void failRun(const std::string& text) {
  std::cout << text;
  throw CRunExit(1);
}

}  // namespace torvex
