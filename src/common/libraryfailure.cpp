/*
 * Writes a kiv_exception's message and its indented earlier ones to a stream; failRun then unwinds
 * the run by throwing CRunExit.
 */
#include "common/libraryfailure.h"

#include <iostream>

#include "common/runexit.h"

namespace torvex {

void printLibraryFailure(std::ostream& out, const kiv_exception& e) {
  out << e.what() << "\n";
  for (const std::string& earlier : e.stack()) out << "   " << earlier << "\n";
}

void failRun(const kiv_exception& e) {
  printLibraryFailure(std::cout, e);
  throw CRunExit(1);
}

}  // namespace torvex
