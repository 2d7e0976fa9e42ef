// The DL text matrix format: a reader that turns a DL file into one graph
// per matrix, and a writer for one graph.
#ifndef KIV_GRAPHPARSERDL_H
#define KIV_GRAPHPARSERDL_H

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common.h"
#include "graph.h"
#include "graphcells.h"
#include "tokenstream.h"

template <class G>
class CGraphParserDL {
 public:
  enum EFormat : int {
    eFullMatrix = 0,
    eBlockMatrix = 1,
    eLowerHalf = 2,
    eUpperHalf = 3,
    eNodeList1 = 4,
    eNodeList2 = 5,
    eEdgeList1 = 6,
    eEdgeList2 = 7
  };

  // What a DL header says; the data section adds the labels it embeds.
  class Header {
   public:
    Header() { clear(); }
    void clear() {
      format = eFullMatrix;
      diagonalAbsent = false;
      nr = 0;
      nc = 0;
      nm = 1;
      rowLabelsEmbedded = false;
      colLabelsEmbedded = false;
      rowLabels.clear();
      colLabels.clear();
      matrixLabels.clear();
      rowNodesType = kiv::MMNONE;
      colNodesType = kiv::MMNONE;
    }

    EFormat format;
    bool diagonalAbsent;
    int nr;
    int nc;
    int nm;
    bool rowLabelsEmbedded;
    bool colLabelsEmbedded;
    std::vector<std::string> rowLabels;
    std::vector<std::string> colLabels;
    std::vector<std::string> matrixLabels;
    kiv::EMetaMatrix rowNodesType;
    kiv::EMetaMatrix colNodesType;
  };

  typedef std::vector<G> Graphs;
  typedef typename Graphs::iterator GraphIterator;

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

  const Graphs& graphs() const { return _graphs; }
  // Lets the caller move a graph out instead of copying it.
  Graphs& graphs() { return _graphs; }
  int numGraphs() const { return static_cast<int>(_graphs.size()); }
  const std::vector<std::string>& matrixLabels() const { return _header.matrixLabels; }

  // The node-class lines; nothing when both classes are MMNONE.
  void writeExtendedHeader(const Header& hdr, std::ostream& out) const {
    if (hdr.rowNodesType != kiv::MMNONE) {
      out << "row type = ";
      out << kiv::util::mapType(hdr.rowNodesType) << std::endl;
    }
    if (hdr.colNodesType != kiv::MMNONE) {
      out << "col type = ";
      out << kiv::util::mapType(hdr.colNodesType) << std::endl;
    }
  }

  // From "dl" to "data:".
  void writeHeader(const Header& hdr, std::ostream& out) const {
    out << "dl" << std::endl;
    out << "format = ";
    out << parseFormat(hdr.format) << std::endl;
    out << "nr=" << hdr.nr << ", nc=" << hdr.nc << ", nm=" << hdr.nm << std::endl;
    if (hdr.diagonalAbsent) out << "diagonal = absent" << std::endl;
    writeLabels("row labels:", hdr.rowLabels, out);
    writeLabels("col labels:", hdr.colLabels, out);
    writeLabels("matrix labels:", hdr.matrixLabels, out);
    out << "data:" << std::endl;
  }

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

  // Maps the labels of one node numbering to numbers counted from 1; a
  // label met for the first time is numbered after all labels of its list
  // and appended to that list (and to a second list in one-mode layouts).
  class LabelMap {
   public:
    LabelMap(std::vector<std::string>& labels, std::vector<std::string>* pAlso) : _labels(labels), _pAlso(pAlso) {
      for (std::size_t i = 0; i < labels.size(); ++i) _numbers[labels[i]] = static_cast<int>(i) + 1;
    }
    int number(const char* label) {
      std::pair<typename std::map<std::string, int>::iterator, bool> in =
          _numbers.insert(std::make_pair(std::string(label), static_cast<int>(_labels.size()) + 1));
      if (in.second) {
        _labels.push_back(label);
        if (_pAlso != nullptr) _pAlso->push_back(label);
      }
      return in.first->second;
    }

   private:
    std::map<std::string, int> _numbers;
    std::vector<std::string>& _labels;
    std::vector<std::string>* _pAlso;
  };

  // Graph dimensions are 16-bit positions.
  static const int kMaxDimension = 32767;
  // Every graph holds a row header per row, also when the file gives it
  // no data: this bounds what the matrices of one file may ask for. A
  // matrix without rows counts as one row, for the graph itself.
  static const long kMaxTotalRows = 1L << 20;
  // A block item asks for a whole block in a few bytes: this bounds the
  // cells the items of one block matrix may set, counted with repeats, and
  // so what a short file can make the reader hold (about 64 bytes a cell).
  static const long kMaxBlockCells = 1L << 22;

  void clear() {
    _header.clear();
    _graphs.clear();
    _bRowsStated = _bColsStated = false;
  }
  void defaultGraphId(const IGraph::ID& id) { _defaultGraphId = id; }
  IGraph::ID defaultGraphId() const { return _defaultGraphId; }

  // Reads up to and including "dl"; true when it was found.
  bool parseExtendedHeader(kiv::graphparse::TokenStream& tokens, const IGraph::ID& defaultId) {
    const char* t = tokens.next();
    if (equals(t, "||")) t = tokens.next();
    while (t != nullptr && !equals(t, "dl")) {
      if (equals(t, "row")) {
        t = tokens.next();
        if (!equals(t, "type")) throw kiv_exception("unrecognized token after row = " + text(t));
        _header.rowNodesType = kiv::util::mapType(tokens.next());
      } else if (equals(t, "col") || equals(t, "column")) {
        t = tokens.next();
        if (!equals(t, "type")) throw kiv_exception("unrecognized token after column = " + text(t));
        _header.colNodesType = kiv::util::mapType(tokens.next());
      } else {
        throw kiv_exception("unrecognized token in the extended header = " + text(t));
      }
      t = tokens.next();
    }
    if (_header.rowNodesType == kiv::MMNONE) _header.rowNodesType = defaultId.rowType();
    if (_header.colNodesType == kiv::MMNONE) _header.colNodesType = defaultId.colType();
    return t != nullptr;
  }

  // Reads up to and including "data:"; true when it was found.
  bool parseHeader(kiv::graphparse::TokenStream& tokens) {
    const char* t = tokens.next();
    while (t != nullptr && !equals(t, "data:")) {
      if (equals(t, "format")) {
        _header.format = parseFormat(tokens.next());
      } else if (equals(t, "alpha") || equals(t, "recodena")) {
        tokens.next();
      } else if (equals(t, "diagonal")) {
        t = tokens.next();
        if (equals(t, "absent"))
          _header.diagonalAbsent = true;
        else if (equals(t, "present"))
          _header.diagonalAbsent = false;
        else
          throw kiv_exception("'diagonal' followed by invalid token = " + text(t));
      } else if (equals(t, "n") || equals(t, "nr") || equals(t, "nc") || equals(t, "nm")) {
        const char* k = tokens.next();
        if (k == nullptr) return false;
        int n = count(k);
        if (equals(t, "n")) {
          _header.nr = n;
          _header.nc = n;
          _bRowsStated = _bColsStated = true;
        } else if (equals(t, "nr")) {
          _header.nr = n;
          _bRowsStated = true;
        } else if (equals(t, "nc")) {
          _header.nc = n;
          _bColsStated = true;
        } else {
          _header.nm = n;
        }
      } else if (equals(t, "labels:")) {
        if (_header.nr == 0 || _header.nc == 0)
          throw kiv_exception("dl file must set rows and cols before specifying labels");
        readLabels(tokens, _header.nr, kMaxDimension, _header.rowLabels, &_header.colLabels);
      } else if (equals(t, "labels")) {
        t = tokens.next();
        if (!equals(t, "embedded")) throw kiv_exception("'labels' followed by invalid token = " + text(t));
        _header.rowLabelsEmbedded = true;
        _header.colLabelsEmbedded = true;
      } else if (equals(t, "row")) {
        if (_header.nr == 0) throw kiv_exception("number of rows not specified before labels");
        parseRowToken(tokens);
      } else if (equals(t, "col") || equals(t, "column")) {
        if (_header.nc == 0) throw kiv_exception("number of cols not specified before labels");
        parseColToken(tokens);
      } else if (equals(t, "matrix") || equals(t, "level")) {
        if (_header.nm == 0) throw kiv_exception("number of matrices not specified before labels");
        t = tokens.next();
        if (!equals(t, "labels:")) throw kiv_exception("'matrix' followed by invalid token = " + text(t));
        readLabels(tokens, _header.nm, kMaxTotalRows, _header.matrixLabels, nullptr);
      }
      t = tokens.next();
    }
    return t != nullptr;
  }

  void parseRowToken(kiv::graphparse::TokenStream& tokens) {
    parseLabelsItem(tokens, "row", _header.rowLabelsEmbedded);
  }

  void parseColToken(kiv::graphparse::TokenStream& tokens) {
    parseLabelsItem(tokens, "col", _header.colLabelsEmbedded);
  }

  // One label: a bare token, or the text between a double quote and the
  // next, whose separators come back as single blanks.
  std::string readLabel(kiv::graphparse::TokenStream& tokens) {
    const char* t = tokens.next();
    if (t == nullptr) throw kiv_exception("could not read a label");
    std::string gathered(t);
    std::string::size_type open = gathered.find('"');
    if (open == std::string::npos) return gathered;
    std::string::size_type close;
    while ((close = gathered.find('"', open + 1)) == std::string::npos) {
      t = tokens.next();
      if (t == nullptr) throw kiv_exception("no matching end quotation mark for label");
      gathered += ' ';
      gathered += t;
    }
    return gathered.substr(open + 1, close - open - 1);
  }

  void readColLabels(kiv::graphparse::TokenStream& tokens, bool bStore) {
    if (bStore) {
      readLabels(tokens, _header.nc, kMaxDimension, _header.colLabels, nullptr);
    } else {
      std::vector<std::string> dropped;
      readLabels(tokens, _header.nc, kMaxDimension, dropped, nullptr);
    }
  }

  EFormat parseFormat(const char* t) const {
    static const struct {
      const char* keyword;
      EFormat format;
    } keywords[] = {
        {"fullmatrix", eFullMatrix}, {"fm", eFullMatrix}, {"partition", eFullMatrix},    {"pt", eFullMatrix},
        {"pr", eFullMatrix},         {"ps", eFullMatrix}, {"blockmatrix", eBlockMatrix}, {"bm", eBlockMatrix},
        {"lowerhalf", eLowerHalf},   {"lh", eLowerHalf},  {"upperhalf", eUpperHalf},     {"uh", eUpperHalf},
        {"nodelist1", eNodeList1},   {"nl1", eNodeList1}, {"nodelist2", eNodeList2},     {"nl2", eNodeList2},
        {"edgelist1", eEdgeList1},   {"el1", eEdgeList1}, {"edgelist2", eEdgeList2},     {"el2", eEdgeList2},
    };
    for (const auto& k : keywords)
      if (equals(t, k.keyword)) return k.format;
    throw kiv_exception("invalid format token = " + text(t));
  }

  // The data section: checks the counts, then reads the header's layout.
  // A count the header states as 0 is a size like any other, so that the
  // file of a graph without rows or columns reads back.
  void parseData(kiv::graphparse::TokenStream& tokens, Graphs& graphs) {
    if (!_bRowsStated || !_bColsStated) throw kiv_exception("rows or columns not specified");
    if (_header.nr < 0 || _header.nr > kMaxDimension)
      throw kiv_exception("number of rows out of range = " + kiv::util::toString(_header.nr));
    if (_header.nc < 0 || _header.nc > kMaxDimension)
      throw kiv_exception("number of columns out of range = " + kiv::util::toString(_header.nc));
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
    g->resize(static_cast<index_type>(_header.nr), static_cast<index_type>(_header.nc));
    IGraph::ID id(_header.rowNodesType, _header.colNodesType, std::string());
    if (m >= 0 && static_cast<std::size_t>(m) < _header.matrixLabels.size()) id.name(_header.matrixLabels[m]);
    if (id.rowType() == kiv::MMNONE) id.rowType(_defaultGraphId.rowType());
    if (id.colType() == kiv::MMNONE) id.colType(_defaultGraphId.colType());
    if (id.name().empty()) id.name(_defaultGraphId.name());
    g->id(id);
    g->diagonal(!_header.diagonalAbsent);
  }

  // True when the token is a non-zero number through and through; x takes
  // what the conversion read.
  bool parseValue(const char* t, double& x) const {
    if (t == nullptr) return false;
    char* end = nullptr;
    x = std::strtod(t, &end);
    return *end == '\0' && x != 0.0;
  }

  bool endOfFile(const char* t) const { return t == nullptr || equals(t, "||"); }
  bool endOfMatrix(const char* t) const { return equals(t, "|") || equals(t, "#"); }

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

  std::string parseFormat(EFormat format) const {
    static const char* const names[] = {"fullmatrix", "blockmatrix", "lowerhalf", "upperhalf",
                                        "nodelist1",  "nodelist2",   "edgelist1", "edgelist2"};
    if (format < eFullMatrix || format > eEdgeList2) throw kiv_exception("invalid enumerated format");
    return names[format];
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

  Header _header;
  IGraph::ID _defaultGraphId;
  Graphs _graphs;

 private:
  void chargeBlockCells(long n) {
    _blockCells += n;
    if (_blockCells > kMaxBlockCells)
      throw kiv_exception("block matrix sets more than " + std::to_string(kMaxBlockCells) +
                          " cells = " + std::to_string(_blockCells));
  }

  // Cells set so far by the items of the block matrix being read.
  long _blockCells = 0;
  // Whether the header gave the number of rows and of columns.
  bool _bRowsStated = false;
  bool _bColsStated = false;

  static bool equals(const char* a, const char* b) { return kiv::util::equals(a, b); }
  static std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

  // A title line, the labels one a line (quoted when they hold a blank),
  // then an empty line; nothing for no labels.
  static void writeLabels(const char* title, const std::vector<std::string>& labels, std::ostream& out) {
    if (labels.empty()) return;
    out << title << std::endl;
    for (const std::string& label : labels) {
      if (label.find(' ') != std::string::npos)
        out << '"' << label << '"' << std::endl;
      else
        out << label << std::endl;
    }
    out << std::endl;
  }

  // The token's leading decimal integer, 0 without one; out-of-range
  // values saturate instead of wrapping into range.
  static int count(const char* t) {
    long v = std::strtol(t, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
  }

  void checkMatrixCount() const {
    if (_header.nm < 0 || static_cast<long>(_header.nm) * std::max(_header.nr, 1) > kMaxTotalRows)
      throw kiv_exception("number of matrices out of range = " + kiv::util::toString(_header.nm));
  }

  // Reads n labels, appending each to labels (and to *pAlso); n may not
  // pass max.
  void readLabels(kiv::graphparse::TokenStream& tokens, int n, long max, std::vector<std::string>& labels,
                  std::vector<std::string>* pAlso) {
    if (n < 0 || n > max) throw kiv_exception("number of labels out of range = " + kiv::util::toString(n));
    for (int i = 0; i < n; ++i) {
      std::string label = readLabel(tokens);
      labels.push_back(label);
      if (pAlso != nullptr) pAlso->push_back(label);
    }
  }

  // After "row" or "col": "labels:" and the labels, or "labels" "embedded".
  void parseLabelsItem(kiv::graphparse::TokenStream& tokens, const std::string& what, bool& bEmbedded) {
    const char* t = tokens.next();
    if (equals(t, "labels:")) {
      if (what == "row")
        readLabels(tokens, _header.nr, kMaxDimension, _header.rowLabels, nullptr);
      else
        readColLabels(tokens, true);
    } else if (equals(t, "labels")) {
      t = tokens.next();
      if (!equals(t, "embedded")) throw kiv_exception("'" + what + " labels' followed by invalid token = " + text(t));
      bEmbedded = true;
    } else {
      throw kiv_exception("'" + what + "' followed by invalid token = " + text(t));
    }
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

  // A row or column number of the file, checked against the matrix.
  int blockNumber(const char* t, bool bRow) const {
    int n = count(t);
    if (n < 1 || n > (bRow ? _header.nr : _header.nc))
      throw kiv_exception(std::string(bRow ? "row" : "column") + " number out of range = " + t);
    return n;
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

  // The position of a node token, counted from 0: by label or by number.
  index_type nodePosition(const char* t, bool bLabel, LabelMap& map, bool bRow) const {
    int n = bLabel ? map.number(t) : count(t);
    if (n < 1 || n > (bRow ? _header.nr : _header.nc)) {
      if (bLabel)
        throw kiv_exception(std::string(bRow ? "row label beyond the number of rows = "
                                             : "column label beyond the number of columns = ") +
                            t);
      throw kiv_exception(std::string(bRow ? "row" : "column") + " number out of range = " + t);
    }
    return static_cast<index_type>(n - 1);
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
};

#endif
