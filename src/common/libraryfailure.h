// Ending a run on a failure that the network library raised.
#ifndef TORVEX_LIBRARYFAILURE_H
#define TORVEX_LIBRARYFAILURE_H

#include "common.h"

namespace torvex {

// Prints the exception's message and then, one per line, the earlier
// messages of the same failure, most recent first; then ends the run with
// status 1.
[[noreturn]] void failRun(const kiv_exception& e);

}  // namespace torvex

#endif
