// The DL text matrix format: a reader that turns a DL file into one graph
// per matrix, and a writer for one graph. What needs no graph type (the
// header, its labels, the token rules) is CDLHeaderParser's.
#ifndef KIV_GRAPHPARSERDL_H
#define KIV_GRAPHPARSERDL_H

#include <algorithm>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common.h"
#include "dlheader.h"
#include "graph.h"
#include "graphcells.h"
#include "matrixreader.h"
#include "tokenstream.h"

template <class G>
class CGraphParserDL : public kiv::graphparse::CDLHeaderParser, public kiv::graphparse::CMatrixReaderT<G> {
  typedef kiv::graphparse::CMatrixReaderT<G> Frame;

 public:
  typedef typename Frame::Graphs Graphs;
  typedef typename Frame::GraphIterator GraphIterator;

  CGraphParserDL() {}
  virtual ~CGraphParserDL() {}

  // Reads every matrix of the file into graphs(); a file without "dl" or
  // "data:" yields none. What was read before an error stays.
  void read(const std::string& filename, const IGraph::ID& defaultId) {
    clear();
    defaultGraphId(defaultId);
    kiv::graphparse::TokenStream tokens(filename);
    tokens.separators() = "=;, \t\n\r";
    if (!parseExtendedHeader(tokens, defaultId)) return;
    if (!parseHeader(tokens)) return;
    parseData(tokens, _graphs);
  }

  int numGraphs() const { return static_cast<int>(_graphs.size()); }
  const std::vector<std::string>& matrixLabels() const { return _header.matrixLabels; }

  // The graph's data in the layout of the format; the half and block
  // layouts are not written.
  void write(const G& g, EFormat format, std::ostream& out) const {
    switch (format) {
      case eFullMatrix: writeFullMatrix(g, out); break;
      case eNodeList1:
      case eNodeList2: writeNodeList(g, out); break;
      case eEdgeList1:
      case eEdgeList2: writeEdgeList(g, out); break;
      default: break;
    }
  }

 protected:
  typedef typename std::decay<decltype(std::declval<const G&>().beginEdges(0)->data())>::type Payload;
  using Frame::_defaultGraphId;
  using Frame::_graphs;
  using Frame::defaultGraphId;

  void clear() {
    clearHeader();
    _graphs.clear();
  }

  // The data section: checks the counts, then reads the header's layout.
  void parseData(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    checkCounts(tokens);
    switch (_header.format) {
      case eFullMatrix: parseFullMatrix(tokens, graphs); break;
      case eBlockMatrix: parseBlockMatrix(tokens, graphs); break;
      case eLowerHalf: parseLowerHalf(tokens, graphs); break;
      case eUpperHalf: parseUpperHalf(tokens, graphs); break;
      case eNodeList1: parseNodelist1(tokens, graphs); break;
      case eNodeList2: parseNodelist2(tokens, graphs); break;
      case eEdgeList1: parseEdgelist1(tokens, graphs); break;
      case eEdgeList2: parseEdgelist2(tokens, graphs); break;
    }
  }

  // Sizes graph m and gives it its identity and diagonal flag.
  void initGraph(GraphIterator g, int m) {
    g->resize(_header.nr, _header.nc);
    g->id(this->matrixId(m, _header.rowNodesType, _header.colNodesType, _header.matrixLabels, false));
    g->diagonal(!_header.diagonalAbsent);
  }

  void parseFullMatrix(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    parseCellMatrices(tokens, graphs, eFullMatrix);
  }
  void parseLowerHalf(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    parseCellMatrices(tokens, graphs, eLowerHalf);
  }
  void parseUpperHalf(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    parseCellMatrices(tokens, graphs, eUpperHalf);
  }

  void parseBlockMatrix(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    _blockCells = 0;
    GraphIterator g = newGraph(graphs, 0);
    for (const char* t = tokens.next(); !endOfFile(t); t = tokens.next()) {
      if (t[0] == 'r')
        parseBlockMatrixRange(tokens, *g);
      else if (t[0] == 'd')
        parseBlockMatrixDiagonal(tokens, *g);
    }
  }

  // r ROWS c COLUMNS value X, where each part is "all", "A to B" or a list.
  void parseBlockMatrixRange(kiv::graphparse::TokenStream& tokens, G& g) {
    int rowBegin = 0, rowEnd = 0, colBegin = 0, colEnd = 0;
    std::vector<index_type> rowRange, colRange;
    if (!parseBlockPart(tokens, true, rowBegin, rowEnd, rowRange)) return;
    if (!parseBlockPart(tokens, false, colBegin, colEnd, colRange)) return;
    double x = 0.0;
    if (!parseValue(tokens.next(), x)) return;
    fillBlockMatrix(g, rowBegin, rowEnd, rowRange, colBegin, colEnd, colRange, Payload(kiv::util::narrowWeight(x)));
  }

  // d K skipped X: the diagonal of offset K.
  void parseBlockMatrixDiagonal(kiv::graphparse::TokenStream& tokens, G& g) {
    const char* t = tokens.next();
    if (t == nullptr) return;
    long k = count(t);
    if (tokens.next() == nullptr) return;
    double x = 0.0;
    if (!parseValue(tokens.next(), x)) return;
    const long rBegin = std::max(0L, -k);
    const long rEnd = std::min(static_cast<long>(_header.nr), _header.nc - k);
    if (rBegin >= rEnd) return;
    chargeBlockCells(rEnd - rBegin);
    for (long r = rBegin; r < rEnd; ++r)
      g.setEdge(static_cast<index_type>(r), static_cast<index_type>(r + k), Payload(kiv::util::narrowWeight(x)));
  }

  // Numbers count from 1; an empty range list means begin to end.
  void fillBlockMatrix(G& g, int rowBegin, int rowEnd, const std::vector<index_type>& rowRange, int colBegin,
                       int colEnd, const std::vector<index_type>& colRange, const Payload& edge) {
    std::vector<index_type> rows = rowRange.empty() ? span(rowBegin, rowEnd) : rowRange;
    std::vector<index_type> cols = colRange.empty() ? span(colBegin, colEnd) : colRange;
    chargeBlockCells(static_cast<long>(rows.size()) * static_cast<long>(cols.size()));
    for (index_type r : rows)
      for (index_type c : cols) g.setEdge(static_cast<index_type>(r - 1), static_cast<index_type>(c - 1), edge);
  }

  void parseNodelist1(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    LabelMap nodeMap(_header.rowLabels, &_header.colLabels);
    parseNodelist(tokens, graphs, nodeMap, nodeMap);
  }

  void parseNodelist2(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    LabelMap rowMap(_header.rowLabels, nullptr);
    LabelMap colMap(_header.colLabels, nullptr);
    parseNodelist(tokens, graphs, rowMap, colMap);
  }

  void parseEdgelist1(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    checkMatrixCount();
    LabelMap nodeMap(_header.rowLabels, &_header.colLabels);
    for (int m = 0; m < _header.nm; ++m) parseEdgelist1Matrix(tokens, nodeMap, *newGraph(graphs, m));
  }

  void parseEdgelist2(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    checkMatrixCount();
    LabelMap rowMap(_header.rowLabels, nullptr);
    LabelMap colMap(_header.colLabels, nullptr);
    for (int m = 0; m < _header.nm; ++m) parseEdgelist2Matrix(tokens, rowMap, colMap, *newGraph(graphs, m));
  }

  void parseEdgelist1Matrix(kiv::graphparse::TokenStream& tokens, LabelMap& nodeMap, G& g) {
    parseEdgelistMatrix(tokens, nodeMap, nodeMap, g);
  }

  void parseEdgelist2Matrix(kiv::graphparse::TokenStream& tokens, LabelMap& rowMap, LabelMap& colMap, G& g) {
    parseEdgelistMatrix(tokens, rowMap, colMap, g);
  }

  void writeFullMatrix(const G& g, std::ostream& out) const {
    kiv::graphparse::forEachCell(
        g,
        [&out](const float* w) {
          if (w != nullptr)
            out << *w << ' ';
          else
            out << "0 ";
        },
        [&out] { out << std::endl; });
  }

  void writeNodeList(const G& g, std::ostream& out) const {
    for (index_type r = 0; r < g.rows(); ++r) {
      out << r + 1 << ' ';
      for (typename G::const_iterator it = g.beginEdges(r); it != g.endEdges(r); ++it) out << it->alter() + 1 << ' ';
      out << std::endl;
    }
  }

  void writeEdgeList(const G& g, std::ostream& out) const {
    for (index_type r = 0; r < g.rows(); ++r)
      for (typename G::const_iterator it = g.beginEdges(r); it != g.endEdges(r); ++it)
        out << r + 1 << ' ' << it->alter() + 1 << ' ' << static_cast<float>(it->data()) << std::endl;
  }

 private:
  void chargeBlockCells(long n) {
    _blockCells += n;
    if (_blockCells > kMaxBlockCells)
      throw kiv_exception("block matrix sets more than " + std::to_string(kMaxBlockCells) +
                          " cells = " + std::to_string(_blockCells));
  }

  GraphIterator newGraph(Graphs& graphs, int m) {
    graphs.emplace_back();
    GraphIterator g = graphs.end() - 1;
    initGraph(g, m);
    return g;
  }

  // Takes the cell's token and sets the edge (and its mirror); false when
  // the input has ended.
  bool readCell(kiv::graphparse::TokenStream& tokens, G& g, int r, int c, bool bMirror) {
    const char* t = tokens.next();
    if (t == nullptr) return false;
    double x = 0.0;
    if (parseValue(t, x)) {
      Payload edge(kiv::util::narrowWeight(x));
      g.setEdge(static_cast<index_type>(r), static_cast<index_type>(c), edge);
      if (bMirror) g.setEdge(static_cast<index_type>(c), static_cast<index_type>(r), edge);
    }
    return true;
  }

  // The full and half layouts: nm matrices, each cell taking one token in
  // row order; a half matrix mirrors every value.
  void parseCellMatrices(kiv::graphparse::TokenStream& tokens, Graphs& graphs, EFormat layout) {
    const bool bHalf = layout != eFullMatrix;
    if (bHalf && _header.nr != _header.nc)
      throw kiv_exception("half matrix needs as many rows as columns = " + kiv::util::toString(_header.nr) + " x " +
                          kiv::util::toString(_header.nc));
    checkMatrixCount();
    for (int m = 0; m < _header.nm; ++m) {
      GraphIterator g = newGraph(graphs, m);
      if (_header.colLabelsEmbedded) readColLabels(tokens, true);
      bool bEnded = false;
      for (int r = 0; r < _header.nr; ++r) {
        // A full matrix carries row labels in its first matrix only.
        const bool bRowLabel = _header.rowLabelsEmbedded && (bHalf || m == 0);
        // Past the end of input no cell takes a token; only a label due
        // still has something to report.
        if (bEnded && !bRowLabel) break;
        if (bRowLabel) _header.rowLabels.push_back(readLabel(tokens));
        const int cBegin = layout == eUpperHalf ? r : 0;
        const int cEnd = layout == eLowerHalf ? r + 1 : _header.nc;
        for (int c = cBegin; c < cEnd && !bEnded; ++c) {
          if (r == c && _header.diagonalAbsent) continue;
          bEnded = !readCell(tokens, *g, r, c, bHalf);
        }
      }
    }
  }

  // One part of a range item: "all", "A to B" or a list up to its end
  // token; false when the input ends inside it.
  bool parseBlockPart(kiv::graphparse::TokenStream& tokens, bool bRow, int& begin, int& end,
                      std::vector<index_type>& range) {
    const char* t = tokens.next();
    if (t == nullptr) return false;
    if (equals(t, "all")) {
      begin = 1;
      end = bRow ? _header.nr : _header.nc;
      return tokens.next() != nullptr;
    }
    int first = blockNumber(t, bRow);
    t = tokens.next();
    if (t == nullptr) return false;
    if (equals(t, "to")) {
      t = tokens.next();
      if (t == nullptr) return false;
      begin = first;
      end = blockNumber(t, bRow);
      return tokens.next() != nullptr;
    }
    range.push_back(static_cast<index_type>(first));
    while (bRow ? t[0] != 'c' : !equals(t, "value")) {
      range.push_back(static_cast<index_type>(blockNumber(t, bRow)));
      t = tokens.next();
      if (t == nullptr) return false;
    }
    return true;
  }

  static std::vector<index_type> span(int begin, int end) {
    std::vector<index_type> v;
    for (int i = begin; i <= end; ++i) v.push_back(static_cast<index_type>(i));
    return v;
  }

  void parseNodelist(kiv::graphparse::TokenStream& tokens, Graphs& graphs, LabelMap& rowMap, LabelMap& colMap) {
    GraphIterator g = newGraph(graphs, 0);
    for (const char* t = tokens.lineFirst(); !endOfFile(t); t = tokens.lineFirst()) {
      index_type row = nodePosition(t, _header.rowLabelsEmbedded, rowMap, true);
      while ((t = tokens.lineNext()) != nullptr)
        g->setEdge(row, nodePosition(t, _header.colLabelsEmbedded, colMap, false), Payload(1.0f));
    }
  }

  void parseEdgelistMatrix(kiv::graphparse::TokenStream& tokens, LabelMap& rowMap, LabelMap& colMap, G& g) {
    for (;;) {
      const char* t = tokens.lineFirst();
      if (endOfFile(t) || endOfMatrix(t)) return;
      index_type row = nodePosition(t, _header.rowLabelsEmbedded, rowMap, true);
      t = tokens.next();
      if (t == nullptr) return;
      index_type col = nodePosition(t, _header.colLabelsEmbedded, colMap, false);
      double x = 0.0;
      if (parseValue(tokens.lineNext(), x)) g.setEdge(row, col, Payload(kiv::util::narrowWeight(x)));
    }
  }

  // Cells set so far by the items of the block matrix being read.
  long _blockCells = 0;
};

#endif
