/*
 * Finds zero bytes in text meant for the store and ends the run with a report that can show them.
 */
#include "common/zerobyte.h"

#include "common/nodetypes.h"
#include "common/runexit.h"

namespace torvex {

bool holdsZero(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string shownAsWritten(const std::string& text) {
  std::string out;
  // The three bytes a, 0, b become the eight characters a&#x00;b; every other byte passes
  // unchanged.
  for (char c : text) out += c == '\0' ? std::string("&#x00;") : std::string(1, c);
  return out;
}

std::string reportedNodeName(const CNodeSet& set, int position) {
  return EMM2nodeType(set.type()) + " " + shownAsWritten(set.node(position).id());
}

void refuseZeroByte(const std::string& what, const std::string& where, const std::string& outcome) {
  failRun(what + " holds a zero byte in " + where + ", which the store cannot keep; " + outcome + "\n");
}

}  // namespace torvex
