/*
 * Runs a COPY statement and hands out its rows one by one. Each call of next() frees the previous
 * row, fetches another from libpq and has decodeCopyRow split and unescape it inside libpq's own
 * buffer. The fields are views into that buffer, so row and fields are dropped together. When no
 * row comes, the statement's final result tells a normal end from a failure.
 */
#include "dump/copyrows.h"

#include "common/runexit.h"
#include "common/statement.h"

namespace torvex {
namespace dump {

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte that a backslash sequence stands for; `in` points past the
// backslash and is moved past the sequence.
char unescape(const char*& in, const char* end) {
  const char c = *in++;
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    // One or two hex digits: \x41 gives 4 * 16 + 1 = 65, the letter A. With no digit after it, the
    // x stands for itself.
    case 'x': {
      int value = in < end ? hexValue(*in) : -1;
      if (value < 0) return c;
      ++in;
      if (in < end && hexValue(*in) >= 0) value = value * 16 + hexValue(*in++);
      return static_cast<char>(value);
    }
    default:
      if (!isOctal(c)) return c;
      int value = c - '0';
      // At most three octal digits, the first already in value: \101 gives 64 + 0 + 1 = 65.
      for (int digits = 1; digits < 3 && in < end && isOctal(*in); ++digits) value = value * 8 + (*in++ - '0');
      // Three digits can exceed a byte: \777 is 511 and keeps its low eight bits, 255.
      return static_cast<char>(value & 0xFF);
  }
}

bool isNullMarker(const char* in, const char* end) {
  // The marker counts only when it fills the whole field, and it is tested on the raw bytes
  // because unescape would turn \N into a plain N.
  return end - in >= 2 && in[0] == '\\' && in[1] == 'N' && (end - in == 2 || in[2] == '\t');
}

}  // namespace

bool decodeCopyRow(char* row, std::size_t length, std::vector<CCopyField>& fields) {
  fields.clear();
  const char* in = row;
  const char* const end = row + length;
  char* out = row;
  for (;;) {
    if (isNullMarker(in, end)) {
      in += 2;
      fields.push_back({std::string_view(), true});
    } else {
      char* const start = out;
      while (in < end && *in != '\t') {
        const char c = *in++;
        if (c != '\\') {
          *out++ = c;
          continue;
        }
        // unescape reads its first byte without a bound check, so one must be left here.
        if (in == end) return false;
        *out++ = unescape(in, end);
      }
      fields.push_back({std::string_view(start, static_cast<std::size_t>(out - start)), false});
    }
    // Tested before the tab is skipped, so a row ending in a tab still yields a last empty field,
    // and an empty row yields one empty field.
    if (in == end) return true;
    ++in;  // the tab between two fields
  }
}

CCopyRows::CCopyRows(PGconn* conn, const std::string& statement) : _pConn(conn), _sStatement(statement) {
  requireStatus(conn, statement, {PGRES_COPY_OUT});
}

CCopyRows::~CCopyRows() { releaseRow(); }

void CCopyRows::releaseRow() {
  if (_pRow != nullptr) PQfreemem(_pRow);
  _pRow = nullptr;
}

bool CCopyRows::next() {
  releaseRow();
  _fields.clear();
  const int length = PQgetCopyData(_pConn, &_pRow, 0);
  if (length > 0) {
    // Every row ends in a line end, which is no part of its last field.
    std::size_t n = static_cast<std::size_t>(length);
    if (_pRow[n - 1] == '\n') --n;
    if (!decodeCopyRow(_pRow, n, _fields)) fail("a row ends in a lone backslash\n");
    return true;
  }
  // The end of the rows, or a failure: the statement's own result tells.
  CResult result(PQgetResult(_pConn));
  // libpq takes no new statement on the connection until PQgetResult has returned null.
  for (PGresult* rest; (rest = PQgetResult(_pConn)) != nullptr;) PQclear(rest);
  if (!result.hasStatus(PGRES_COMMAND_OK)) failStatement(_pConn, _sStatement, result);
  return false;
}

void CCopyRows::fail(const std::string& reason) { failRun(queryFailure(_sStatement, reason)); }

}  // namespace dump
}  // namespace torvex
