// A statement as its fixed text with values between the pieces. The store is
// sent the values as parameters of a prepared statement, so they need no
// escaping; written out, as in the report of a failure, each value stands as
// a quoted, escaped literal, which is the text the statement always had.
#ifndef TORVEX_STATEMENTSHAPE_H
#define TORVEX_STATEMENTSHAPE_H

#include <libpq-fe.h>

#include <string>
#include <vector>

namespace torvex {
namespace load {

class CStatementShape {
 public:
  // The fixed texts before, between and after the values: one more than
  // there are values. Nothing taken from a file belongs in them.
  explicit CStatementShape(std::vector<std::string> pieces);

  std::size_t values() const { return _pieces.size() - 1; }
  // The text with $1, $2, ... in place of the values, as it is prepared.
  const std::string& parameterised() const { return _parameterised; }
  // The text with each value as a quoted literal, escaped by the
  // connection's rules. A value it cannot escape ends the run.
  std::string literal(PGconn* conn, const std::vector<std::string>& values) const;

  // Tells shapes apart (unlike the parameterised text, which a piece holding
  // "$1" could make alike).
  static std::string key(const std::vector<std::string>& pieces);

 private:
  std::vector<std::string> _pieces;
  std::string _parameterised;
};

}  // namespace load
}  // namespace torvex

#endif
