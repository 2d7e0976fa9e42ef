// The header of a binary matrix file pair: date, sizes, title, labels and
// the encoding of the cells in the data file.
#ifndef KIV_BINARYPAIRHEADER_H
#define KIV_BINARYPAIRHEADER_H

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kiv {
namespace graphparse {

class CBinaryReader;

class CBinaryPairHeader {
 public:
  // Fixed underlying types: a file may hold any value.
  enum DataType : int { BYTE = 1, SMALLINT = 5, REAL = 7 };
  enum LabelType : int { FIXED10 = 0, FIXED20 = 1, VARIABLE = 2 };

  CBinaryPairHeader() { clear(); }
  // The cleared header sized to a graph.
  template <class G>
  explicit CBinaryPairHeader(const G& g) : CBinaryPairHeader() {
    nr = g.rows();
    nc = g.cols();
  }

  void clear();

  // Reads the header file's fields in order. Layouts the reader cannot
  // follow (fewer than two dimensions, a negative size, a text or label
  // of impossible length, a file that ends early) are refused.
  void read(CBinaryReader& in);
  // Refuses a header that does not describe the one matrix g of rows x
  // cols in a form the file can hold. Nothing is written.
  void checkWritable(std::int16_t rows, std::int16_t cols) const;
  // Always with the date marker and variable-length labels.
  void write(std::ostream& out) const;

  // Bytes per cell of the data type; 0 for a type without cells.
  int cellSize() const;

  // The name less a ".##h" or ".##d" suffix (either letter case) found
  // anywhere in it.
  static std::string filenameBase(const std::string& filename);

  std::int16_t year;
  std::int16_t month;
  std::int16_t day;
  std::int16_t dayOfWeek;
  LabelType labelType;
  std::int16_t dim;
  std::int16_t nr;
  std::int16_t nc;
  std::int16_t nm;
  std::string strTitle;
  char areColumnLabels;
  char areRowLabels;
  char areMatrixLabels;
  DataType dataType;
  std::vector<std::string> colLabels;
  std::vector<std::string> rowLabels;
  std::vector<std::string> matrixLabels;

 private:
  // count labels of the header's label type.
  void readLabels(CBinaryReader& in, int count, std::vector<std::string>* into);
};

}  // namespace graphparse
}  // namespace kiv

#endif
