// The columns of a store table as the result of a probe statement names
// them. A name taken from a file only ever selects one of these columns; the
// statement then carries the store's own name of it, never the file's text.
#ifndef TORVEX_COLUMNPROBE_H
#define TORVEX_COLUMNPROBE_H

#include <libpq-fe.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "common/statement.h"

namespace torvex {
namespace load {

class CColumnProbe {
 public:
  // A missing result names no column.
  CColumnProbe(PGconn* conn, CResult result);

  int columns() const { return static_cast<int>(_quoted.size()); }
  // The column that the name resolves to by libpq's lookup (letter case
  // folded outside double quotes), or -1.
  int column(const std::string& name) const;
  // The store's name of column i as a quoted identifier.
  const std::string& quotedName(int i) const { return _quoted[static_cast<std::size_t>(i)]; }

 private:
  CResult _result;
  std::vector<std::string> _quoted;
  // The names looked up so far: a file names the same few again and again.
  mutable std::unordered_map<std::string, int> _found;
};

}  // namespace load
}  // namespace torvex

#endif
