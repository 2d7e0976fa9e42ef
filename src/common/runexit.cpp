#include "common/runexit.h"

#include <iostream>
#include <new>

#include "common/libraryfailure.h"

namespace torvex {

void failRun(const std::string& text) {
  std::cout << text;
  throw CRunExit(1);
}

// Prints only texts that are already there: composing one could need the
// memory that ran out.
int escapedFailure() noexcept {
  try {
    try {
      throw;
    } catch (const kiv_exception& e) {
      printLibraryFailure(std::cout, e);
    } catch (const std::bad_alloc&) {
      std::cout << "Out of memory: the run cannot go on\n";
    } catch (const std::exception& e) {
      std::cout << "Unexpected failure: " << e.what() << "\n";
    } catch (...) {
      std::cout << "Unexpected failure of an unknown kind\n";
    }
    std::cout.flush();
  } catch (...) {
    // Printing failed as well; the status still tells.
  }
  return 1;
}

}  // namespace torvex
