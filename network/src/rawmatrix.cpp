/*
 * Measures a text matrix by counting its tokens line by line, and turns a single token into a
 * number.
 */
#include "rawmatrix.h"

#include <cstdlib>

#include "tokenstream.h"

namespace kiv {
namespace graphparse {

RawMatrixShape measureRawMatrix(const std::string& filename) {
  RawMatrixShape shape{0, 0, 0};
  TokenStream ts(filename);
  for (const char* t = ts.lineFirst(); t != nullptr; t = ts.lineFirst()) {
    std::uint64_t onLine = 0;
    for (; t != nullptr; t = ts.lineNext()) ++onLine;
    // The first line sets the width; lines of 3, 2 and 4 tokens give 3 columns and 9 cells.
    if (shape.rows == 0) shape.cols = onLine;
    ++shape.rows;
    shape.cells += onLine;
  }
  return shape;
}

double rawCellValue(const char* token) {
  // The end pointer is this call's own.
  char* end = nullptr;
  return std::strtod(token, &end);
}

}  // namespace graphparse
}  // namespace kiv
