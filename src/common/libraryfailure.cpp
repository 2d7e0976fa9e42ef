#include "common/libraryfailure.h"

#include <iostream>

namespace torvex {

void reportLibraryFailure(const kiv_exception& e) {
  std::cout << e.what() << "\n";
  for (const std::string& earlier : e.stack()) std::cout << "   " << earlier << "\n";
}

}  // namespace torvex
