// The text side of plain numeric matrix files: one line per matrix row,
// cells separated by blanks, tabs or commas.
#ifndef KIV_RAWMATRIX_H
#define KIV_RAWMATRIX_H

#include <cstdint>
#include <string>

namespace kiv {
namespace graphparse {

struct RawMatrixShape {
  // Tokens on the first line that holds one.
  int cols;
  // Lines that hold a token.
  int rows;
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
