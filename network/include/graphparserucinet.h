// Graphs as binary matrix file pairs: a header file (".##h") that holds
// sizes, title and labels, and a data file (".##d") that holds the cells
// of one or more matrices, row by row.
#ifndef KIV_GRAPHPARSERUCINET_H
#define KIV_GRAPHPARSERUCINET_H

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "binarycodec.h"
#include "binarypairheader.h"
#include "common.h"
#include "graph.h"
#include "graphcells.h"
#include "matrixreader.h"

template <class G>
class CGraphParserUcinet : public kiv::graphparse::CMatrixReaderT<G> {
  typedef kiv::graphparse::CMatrixReaderT<G> Frame;

 public:
  typedef kiv::graphparse::CBinaryPairHeader Header;
  typedef Header::DataType DataType;
  typedef Header::LabelType LabelType;
  static constexpr DataType BYTE = Header::BYTE;
  static constexpr DataType SMALLINT = Header::SMALLINT;
  static constexpr DataType REAL = Header::REAL;
  static constexpr LabelType FIXED10 = Header::FIXED10;
  static constexpr LabelType FIXED20 = Header::FIXED20;
  static constexpr LabelType VARIABLE = Header::VARIABLE;

  CGraphParserUcinet() {}
  virtual ~CGraphParserUcinet() {}

  // Reads the pair that filename names (with or without a suffix): one
  // graph per matrix, each starting from defaultId and named after its
  // matrix label. Sizes and counts are checked against what the files hold
  // before anything is allocated for them.
  void read(const std::string& filename, const IGraph::ID& defaultId) {
    clear();
    defaultGraphId(defaultId);
    const std::string base = Header::filenameBase(filename);
    const std::string headerName = base + ".##h";
    const std::string dataName = base + ".##d";
    {
      std::ifstream in(headerName.c_str(), std::ios::in | std::ios::binary);
      if (!in.is_open()) throw kiv_exception("CGraphParserUcinet::read() - could not open header file = " + headerName);
      kiv::graphparse::CBinaryReader reader(in, "CGraphParserUcinet::read()", headerName);
      _header.read(reader);
    }
    std::ifstream in(dataName.c_str(), std::ios::in | std::ios::binary);
    if (!in.is_open()) throw kiv_exception("CGraphParserUcinet::read() - could not open data file = " + dataName);
    kiv::graphparse::CBinaryReader reader(in, "CGraphParserUcinet::read()", dataName);
    readData(reader);
  }

  void write(const std::string& filename, const G& g) const { write(filename, g, Header(g)); }

  // Writes g as the one matrix of the pair. A header that does not
  // describe g, or that the format cannot hold, is refused before any file
  // is touched; a file that cannot be written in full is an error.
  void write(const std::string& filename, const G& g, const Header& hdr) const {
    hdr.checkWritable(g.rows(), g.cols());
    const std::string base = Header::filenameBase(filename);
    const std::string headerName = base + ".##h";
    const std::string dataName = base + ".##d";
    {
      std::ofstream out(headerName.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
      if (!out.is_open())
        throw kiv_exception("CGraphParserUcinet::write() - could not open header file = " + headerName);
      hdr.write(out);
      finish(out, headerName, "header");
    }
    std::ofstream out(dataName.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out.is_open()) throw kiv_exception("CGraphParserUcinet::write() - could not open data file = " + dataName);
    writeData(out, g, hdr);
    finish(out, dataName, "data");
  }

  int numGraphs() const { return _header.nm; }
  const std::vector<std::string>& matrixLabels() const { return _header.matrixLabels; }

 protected:
  typedef typename kiv::graphparse::GraphPayload<G>::type Payload;
  using Frame::_graphs;
  using Frame::defaultGraphId;

  void clear() {
    _header.clear();
    _graphs.clear();
  }

  // The default identity, named after matrix label m where there is one.
  void initGraph(G& g, int m) const {
    g.id(this->matrixId(m, kiv::MMNONE, kiv::MMNONE, _header.matrixLabels, true));
    g.diagonal(g.bimodal());
  }

  void readData(kiv::graphparse::CBinaryReader& in) {
    const int cell = _header.cellSize();
    const std::uint64_t cells = static_cast<std::uint64_t>(_header.nm) * static_cast<std::uint64_t>(_header.nr) *
                                static_cast<std::uint64_t>(_header.nc);
    if (cell > 0 && in.remaining() < cells * static_cast<std::uint64_t>(cell))
      in.fail("file holds fewer cells than its header announces");
    // Rows cost memory even without cells; matrices without columns would
    // let a few header bytes ask for any number of them.
    if (cell > 0 && _header.nc == 0 && static_cast<long>(_header.nm) * _header.nr > kiv::kMaxDimension)
      in.fail("too many rows without columns");
    _graphs.reserve(static_cast<std::size_t>(_header.nm));
    for (int m = 0; m < _header.nm; ++m) {
      _graphs.emplace_back();
      G& g = _graphs.back();
      initGraph(g, m);
      switch (_header.dataType) {
        case BYTE: readByteData(in, g); break;
        case SMALLINT: readShortData(in, g); break;
        case REAL: readFloatData(in, g); break;
        default: break;  // no cells to read: the graph stays 0 x 0
      }
    }
  }

  // Every cell is an edge, zero included.
  void readByteData(kiv::graphparse::CBinaryReader& in, G& g) const {
    g.resize(_header.nr, _header.nc);
    for (index_type r = 0; r < _header.nr; ++r)
      for (index_type c = 0; c < _header.nc; ++c) g.setEdge(r, c, Payload(static_cast<float>(in.byte())));
  }

  // Cells are unsigned; every cell is an edge.
  void readShortData(kiv::graphparse::CBinaryReader& in, G& g) const {
    g.resize(_header.nr, _header.nc);
    for (index_type r = 0; r < _header.nr; ++r)
      for (index_type c = 0; c < _header.nc; ++c) g.setEdge(r, c, Payload(static_cast<float>(in.uint16())));
  }

  // A cell above 1e37, or not a number, is missing.
  void readFloatData(kiv::graphparse::CBinaryReader& in, G& g) const {
    g.resize(_header.nr, _header.nc);
    for (index_type r = 0; r < _header.nr; ++r) {
      for (index_type c = 0; c < _header.nc; ++c) {
        float x = in.real();
        if (static_cast<double>(x) <= 1e37) g.setEdge(r, c, Payload(x));
      }
    }
  }

  void writeData(std::ostream& out, const G& g, const Header& hdr) const {
    switch (hdr.dataType) {
      case BYTE: writeByteData(out, g); break;
      case SMALLINT: writeShortData(out, g); break;
      case REAL: writeFloatData(out, g); break;
      default: break;  // no cells: the data file stays empty
    }
  }

  void writeByteData(std::ostream& out, const G& g) const {
    eachCell(g, [&out](const float* w) {
      kiv::graphparse::binary::writeByte(out, static_cast<std::int8_t>(static_cast<std::uint16_t>(toShort(w)) & 0xFF));
    });
  }

  void writeShortData(std::ostream& out, const G& g) const {
    eachCell(g, [&out](const float* w) { kiv::graphparse::binary::writeShort(out, toShort(w)); });
  }

  // A cell without an edge holds 1e38, which reads back as missing.
  void writeFloatData(std::ostream& out, const G& g) const {
    eachCell(g, [&out](const float* w) { kiv::graphparse::binary::writeFloat(out, w != nullptr ? *w : 1e38f); });
  }

  Header _header;

 private:
  template <class F>
  static void eachCell(const G& g, F f) {
    kiv::graphparse::forEachCell(g, f, [] {});
  }

  // The weight truncated toward zero; beyond the 16-bit range it stands at
  // the nearer end, and what is not a number writes 0.
  static std::int16_t toShort(const float* w) {
    if (w == nullptr || std::isnan(*w)) return 0;
    const float t = std::trunc(*w);
    const std::int16_t low = std::numeric_limits<std::int16_t>::min();
    const std::int16_t high = std::numeric_limits<std::int16_t>::max();
    if (t <= low) return low;
    if (t >= high) return high;
    return static_cast<std::int16_t>(t);
  }

  static void finish(std::ofstream& out, const std::string& name, const char* which) {
    out.close();
    if (out.fail())
      throw kiv_exception(std::string("CGraphParserUcinet::write() - could not write ") + which + " file = " + name);
  }
};

#endif
