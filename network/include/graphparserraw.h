// Graphs as plain numeric matrices: one text line per matrix row, one
// number per cell, each cell followed by a separator (a blank for raw
// files, a comma for comma-separated ones). Reading takes blanks, tabs and
// commas alike, so either kind reads the same way.
#ifndef KIV_GRAPHPARSERRAW_H
#define KIV_GRAPHPARSERRAW_H

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "common.h"
#include "graph.h"
#include "graphcells.h"
#include "rawmatrix.h"
#include "tokenstream.h"

template <class G>
class CGraphParserRaw {
 public:
  typedef typename kiv::graphparse::GraphPayload<G>::type Payload;

  CGraphParserRaw() : _nonEdgeVal(0.0f), _chSep(' ') {}
  virtual ~CGraphParserRaw() {}

  void sep(char ch) { _chSep = ch; }
  char sep() const { return _chSep; }
  Payload nonEdgeValue() const { return _nonEdgeVal; }

  // The matrix takes the file's size, columns from its first line and a
  // row per line that holds a token, and an edge for every cell whose
  // number is not 0; the graph's identity, attributes and flags stay.
  // Cells take tokens in file order. A file of more than 32767 rows or
  // columns, or with fewer numbers than its rows and columns need, is
  // refused before the graph is touched.
  void read(const std::string& filename, G& g) {
    setDimensions(filename, g);
    kiv::graphparse::TokenStream ts(filename);
    const double nonEdge = static_cast<float>(_nonEdgeVal);
    const char* t = ts.first();
    for (index_type r = 0; r < g.rows(); ++r) {
      for (index_type c = 0; c < g.cols(); ++c) {
        // The file was measured, but it may have changed since.
        if (t == nullptr) throw kiv_exception("CGraphParserRaw::read() - file changed while read = " + filename);
        const double x = kiv::graphparse::rawCellValue(t);
        if (x != nonEdge || std::isnan(x)) g.setEdge(r, c, Payload(kiv::util::narrowWeight(x)));
        t = ts.next();
      }
    }
  }

  // Every cell's weight, 0 without an edge, each followed by the
  // separator; a line end after each row. Weights go through the stream's
  // float insertion under its current settings.
  void write(std::ostream& fout, const G& g) const {
    const float nonEdge = _nonEdgeVal;
    const char chSep = _chSep;
    kiv::graphparse::forEachCell(
        g, [&](const float* w) { fout << (w != nullptr ? *w : nonEdge) << chSep; }, [&] { fout << std::endl; });
  }

 protected:
  void setDimensions(const std::string& filename, G& g) const {
    const kiv::graphparse::RawMatrixShape shape = kiv::graphparse::measureRawMatrix(filename);
    const std::uint64_t bound = static_cast<std::uint64_t>(kiv::kMaxDimension);
    if (shape.rows > bound) throw beyondBound("rows", filename);
    if (shape.cols > bound) throw beyondBound("columns", filename);
    if (shape.cells < shape.rows * shape.cols)
      throw kiv_exception("CGraphParserRaw::read() - fewer numbers than rows x columns in file = " + filename);
    g.resize(static_cast<int>(shape.rows), static_cast<int>(shape.cols));
  }

 private:
  static kiv_exception beyondBound(const char* what, const std::string& filename) {
    return kiv_exception("CGraphParserRaw::read() - more than " + kiv::util::toString(kiv::kMaxDimension) + " " + what +
                         " in file = " + filename);
  }

  Payload _nonEdgeVal;
  char _chSep;
};

#endif
