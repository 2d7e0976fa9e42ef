// The counts and token rules of the DL data section.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "dlheader.h"

namespace kiv {
namespace graphparse {

void CDLHeaderParser::checkCounts(TokenStream& tokens) const {
  // The two flags tell a count that was never given apart from one given as 0. A stated 0 passes
  // the range checks below and is then accepted if no token follows.
  if (!_bRowsStated || !_bColsStated) throw kiv_exception("rows or columns not specified");
  if (_header.nr < 0 || _header.nr > kiv::kMaxDimension)
    throw kiv_exception("number of rows out of range = " + kiv::util::toString(_header.nr));
  if (_header.nc < 0 || _header.nc > kiv::kMaxDimension)
    throw kiv_exception("number of columns out of range = " + kiv::util::toString(_header.nc));
  // At the end of input the stream stays ended, so the layouts that follow
  // read nothing more.
  if ((_header.nr == 0 || _header.nc == 0) && tokens.next() != nullptr)
    throw kiv_exception("rows or columns not specified");
}

// The limit is on rows summed over the matrices. With nr at 0 each matrix still counts as one row,
// so nm stays bounded there too.
void CDLHeaderParser::checkMatrixCount() const {
  if (_header.nm < 0 || static_cast<long>(_header.nm) * std::max(_header.nr, 1) > kMaxTotalRows)
    throw kiv_exception("number of matrices out of range = " + kiv::util::toString(_header.nm));
}

// The whole token must be a number and not zero: "1.5" gives true, "1.5x" and "0" give false. x is
// overwritten even when the result is false.
bool CDLHeaderParser::parseValue(const char* t, double& x) const {
  if (t == nullptr) return false;
  char* end = nullptr;
  x = std::strtod(t, &end);
  return *end == '\0' && x != 0.0;
}

int CDLHeaderParser::blockNumber(const char* t, bool bRow) const {
  int n = count(t);
  if (n < 1 || n > (bRow ? _header.nr : _header.nc))
    throw kiv_exception(std::string(bRow ? "row" : "column") + " number out of range = " + t);
  return n;
}

// Numbers in the text start at 1 and positions at 0, so "3" becomes 2.
index_type CDLHeaderParser::nodePosition(const char* t, bool bLabel, LabelMap& map, bool bRow) const {
  int n = bLabel ? map.number(t) : count(t);
  if (n < 1 || n > (bRow ? _header.nr : _header.nc)) {
    if (bLabel)
      throw kiv_exception(std::string(bRow ? "row label beyond the number of rows = "
                                           : "column label beyond the number of columns = ") +
                          t);
    throw kiv_exception(std::string(bRow ? "row" : "column") + " number out of range = " + t);
  }
  return static_cast<index_type>(n - 1);
}

// Clamps instead of wrapping, so a huge number still fails the callers' range checks. Text without
// digits gives 0, which they refuse as below 1.
int CDLHeaderParser::count(const char* t) {
  long v = std::strtol(t, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace graphparse
}  // namespace kiv
