// Reporting a failure that the network library raised.
#ifndef TORVEX_LIBRARYFAILURE_H
#define TORVEX_LIBRARYFAILURE_H

#include <ostream>

#include "common.h"

namespace torvex {

// The exception's message and then, one per line, the earlier messages of
// the same failure, most recent first.
void printLibraryFailure(std::ostream& out, const kiv_exception& e);

// Prints the failure as above, then ends the run with status 1.
[[noreturn]] void failRun(const kiv_exception& e);

}  // namespace torvex

#endif
