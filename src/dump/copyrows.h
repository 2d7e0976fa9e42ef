// Reading the rows of a COPY ... TO STDOUT statement one at a time, as the
// store sends them, so that a large result is never held whole.
#ifndef TORVEX_COPYROWS_H
#define TORVEX_COPYROWS_H

#include <libpq-fe.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvex {
namespace dump {

// One field of a row: its decoded bytes, or NULL.
struct CCopyField {
  std::string_view text;
  bool isNull;
};

// Splits one row of COPY's text format, its line end removed, at the tabs
// and decodes each field in place (the decoded bytes are never longer than
// the encoded ones). False for a row the format cannot have written: a
// backslash at the end of a field.
bool decodeCopyRow(char* row, std::size_t length, std::vector<CCopyField>& fields);

class CCopyRows {
 public:
  // Sends the statement; unless the store starts sending rows, the failure
  // is reported and ends the run with status 1.
  CCopyRows(PGconn* conn, const std::string& statement);
  ~CCopyRows();
  CCopyRows(const CCopyRows&) = delete;
  CCopyRows& operator=(const CCopyRows&) = delete;

  // Moves to the next row; false after the last one. A failure on the way
  // (the store's, or a row that does not decode) is reported and ends the
  // run with status 1.
  bool next();
  // The fields of the current row, valid until the next call of next().
  const std::vector<CCopyField>& fields() const { return _fields; }

 private:
  [[noreturn]] void fail(const std::string& reason);
  void releaseRow();

  PGconn* _pConn;
  std::string _sStatement;
  char* _pRow = nullptr;
  std::vector<CCopyField> _fields;
};

}  // namespace dump
}  // namespace torvex

#endif
