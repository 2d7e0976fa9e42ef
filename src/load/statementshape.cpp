/*
 * Joins a statement's fixed pieces with numbered placeholders once, at construction, and with
 * quoted values on each request for literal text.
 */
#include "load/statementshape.h"

#include <cassert>

#include "common/statement.h"

namespace torvex {
namespace load {

CStatementShape::CStatementShape(std::vector<std::string> pieces) : _pieces(std::move(pieces)) {
  assert(!_pieces.empty());
  _parameterised = _pieces[0];
  // Placeholders count from 1, so the pieces "a = ", " AND b = " and "" give "a = $1 AND b = $2".
  for (std::size_t i = 1; i < _pieces.size(); ++i) _parameterised += "$" + std::to_string(i) + _pieces[i];
}

std::string CStatementShape::literal(PGconn* conn, const std::vector<std::string>& values) const {
  assert(values.size() == this->values());
  std::string text = _pieces[0];
  for (std::size_t i = 1; i < _pieces.size(); ++i) text += "'" + escapeLiteral(conn, values[i - 1]) + "'" + _pieces[i];
  return text;
}

std::string CStatementShape::key(const std::vector<std::string>& pieces) {
  // Statement text holds no zero byte.
  std::string joined;
  for (const std::string& piece : pieces) {
    joined += piece;
    // Ending each piece this way keeps the one piece "ab" apart from the two pieces "a" and "b".
    joined += '\0';
  }
  return joined;
}

}  // namespace load
}  // namespace torvex
