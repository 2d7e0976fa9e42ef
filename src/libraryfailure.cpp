/*
 * Prints a library exception's message, then its stack entries, indented.
 */
#include "libraryfailure.h"

#include <iostream>

void reportLibraryFailure(const kiv_exception& e) {
  std::cout << e.what() << "\n";
  for (const std::string& earlier : e.stack()) std::cout << "   " << earlier << "\n";
}
