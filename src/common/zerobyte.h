// Store text cannot hold the byte 0, which a Torvex file can carry. Sent on,
// such a text would be cut at that byte, so that it would name another node
// or merge two into one; both programs refuse it before the store is
// touched.
#ifndef TORVEX_ZEROBYTE_H
#define TORVEX_ZEROBYTE_H

#include <string>

#include "netxml2.h"

namespace torvex {

bool holdsZero(const std::string& text);

// The text as the file wrote it, each zero byte as "&#x00;", so that a
// report can print it.
std::string shownAsWritten(const std::string& text);

// A node of the set as a report names it: its class's store name and its
// identifier as the file wrote it.
std::string reportedNodeName(const CNodeSet& set, int position);

// Prints that `what` holds a zero byte in `where`, which the store cannot
// keep, and what the run did not do for it (`outcome`); ends the run with
// status 1.
[[noreturn]] void refuseZeroByte(const std::string& what, const std::string& where, const std::string& outcome);

}  // namespace torvex

#endif
