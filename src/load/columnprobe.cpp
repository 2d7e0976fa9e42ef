/*
 * Finds the columns of a query result by name and keeps each column name in quoted form. Without a
 * result there are no quoted names and each lookup gives -1.
 */
#include "load/columnprobe.h"

#include <cstring>
#include <memory>
#include <utility>

#include "common/runexit.h"

namespace torvex {
namespace load {

CColumnProbe::CColumnProbe(PGconn* conn, CResult result) : _result(std::move(result)) {
  const int n = _result.get() ? PQnfields(_result.get()) : 0;
  for (int i = 0; i < n; ++i) {
    const char* name = PQfname(_result.get(), i);
    // Owned at once, so that a failed allocation below cannot leak it.
    const std::unique_ptr<char, void (*)(void*)> quoted(PQescapeIdentifier(conn, name, std::strlen(name)), PQfreemem);
    if (!quoted) failRun(std::string("Could not quote the column name ") + name + ": " + PQerrorMessage(conn));
    _quoted.emplace_back(quoted.get());
  }
}

int CColumnProbe::column(const std::string& name) const {
  if (!_result.get()) return -1;
  const auto found = _found.find(name);
  if (found != _found.end()) return found->second;
  // PQfnumber folds an unquoted name to lower case, so Title finds the column title.
  const int col = PQfnumber(_result.get(), name.c_str());
  // A miss is stored as -1 too, so an absent column is searched for only once per spelling.
  _found.emplace(name, col);
  return col;
}

}  // namespace load
}  // namespace torvex
