// The text side of plain numeric matrix files: one line per matrix row,
// cells separated by blanks, tabs or commas.
#ifndef KIV_RAWMATRIX_H
#define KIV_RAWMATRIX_H

#include <cstdint>
#include <string>

namespace kiv {
namespace graphparse {

// Counted wide: a file may hold more rows or columns than a graph, and the
// reader refuses it by the true count.
struct RawMatrixShape {
  // Tokens on the first line that holds one.
  std::uint64_t cols;
  // Lines that hold a token.
  std::uint64_t rows;
  // Tokens in the whole file.
  std::uint64_t cells;
};

// One pass over the file; throws the token stream's kiv_exception when it
// cannot be opened.
RawMatrixShape measureRawMatrix(const std::string& filename);

// The token's longest leading number, as strtod reads it; 0 without one.
double rawCellValue(const char* token);

}  // namespace graphparse
}  // namespace kiv

#endif
