#include "load/columnprobe.h"

#include <iostream>
#include <utility>

#include "common/runexit.h"

namespace torvex {
namespace load {

CColumnProbe::CColumnProbe(PGconn* conn, CResult result) : _result(std::move(result)) {
  const int n = _result.get() ? PQnfields(_result.get()) : 0;
  for (int i = 0; i < n; ++i) {
    const char* name = PQfname(_result.get(), i);
    char* quoted = PQescapeIdentifier(conn, name, std::string(name).size());
    if (!quoted) failRun(std::string("Could not quote the column name ") + name + ": " + PQerrorMessage(conn));
    _quoted.push_back(quoted);
    PQfreemem(quoted);
  }
}

int CColumnProbe::column(const std::string& name) const {
  if (!_result.get()) return -1;
  return PQfnumber(_result.get(), name.c_str());
}

}  // namespace load
}  // namespace torvex
