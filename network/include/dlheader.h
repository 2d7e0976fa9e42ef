// The side of the DL text matrix format that needs no graph type: the
// header record, the reading and writing of the header and its labels, and
// the token rules of the data section. CGraphParserDL builds its graphs on
// it.
#ifndef KIV_DLHEADER_H
#define KIV_DLHEADER_H

#include <ostream>
#include <string>
#include <vector>

#include "common.h"
#include "dllabelmap.h"
#include "graph.h"
#include "tokenstream.h"

namespace kiv {
namespace graphparse {

class CDLHeaderParser {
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
    void clear();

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

  // The node-class lines; nothing when both classes are MMNONE.
  void writeExtendedHeader(const Header& hdr, std::ostream& out) const;
  // From "dl" to "data:".
  void writeHeader(const Header& hdr, std::ostream& out) const;

 protected:
  typedef CDLLabelMap LabelMap;

  // Every graph holds a row header per row, also when the file gives it
  // no data: this bounds what the matrices of one file may ask for. A
  // matrix without rows counts as one row, for the graph itself.
  static const long kMaxTotalRows = 1L << 20;
  // A block item asks for a whole block in a few bytes: this bounds the
  // cells the items of one block matrix may set, counted with repeats, and
  // so what a short file can make the reader hold (about 64 bytes a cell).
  static const long kMaxBlockCells = 1L << 22;

  CDLHeaderParser() {}
  // Only a base: not deleted through.
  ~CDLHeaderParser() {}

  // The header cleared, and no count stated yet.
  void clearHeader();

  // Reads up to and including "dl"; true when it was found.
  bool parseExtendedHeader(TokenStream& tokens, const IGraph::ID& defaultId);
  // Reads up to and including "data:"; true when it was found.
  bool parseHeader(TokenStream& tokens);
  void parseRowToken(TokenStream& tokens);
  void parseColToken(TokenStream& tokens);
  // One label: a bare token, or the text between a double quote and the
  // next, whose separators come back as single blanks.
  std::string readLabel(TokenStream& tokens);
  void readColLabels(TokenStream& tokens, bool bStore);
  EFormat parseFormat(const char* t) const;
  std::string parseFormat(EFormat format) const;

  // Before the data: the counts stated and within a graph's dimensions. A
  // count of 0 stands for an empty graph only when no data entry follows,
  // as in the file the writer makes of one; data under it (a stated 0, a
  // count without digits, a count that a later "n" reset) would be
  // dropped unread, so it is refused as unspecified. Takes the first
  // token of the data only then.
  void checkCounts(TokenStream& tokens) const;
  // The matrices, against the rows they make in all.
  void checkMatrixCount() const;

  // True when the token is a non-zero number through and through; x takes
  // what the conversion read.
  bool parseValue(const char* t, double& x) const;
  bool endOfFile(const char* t) const { return t == nullptr || equals(t, "||"); }
  bool endOfMatrix(const char* t) const { return equals(t, "|") || equals(t, "#"); }
  // A row or column number of the file, checked against the matrix.
  int blockNumber(const char* t, bool bRow) const;
  // The position of a node token, counted from 0: by label or by number.
  index_type nodePosition(const char* t, bool bLabel, LabelMap& map, bool bRow) const;

  static bool equals(const char* a, const char* b) { return kiv::util::equals(a, b); }
  // The token's leading decimal integer, 0 without one; out-of-range
  // values saturate instead of wrapping into range.
  static int count(const char* t);

  Header _header;

 private:
  // Reads n labels, appending each to labels (and to *pAlso); n may not
  // pass max.
  void readLabels(TokenStream& tokens, int n, long max, std::vector<std::string>& labels,
                  std::vector<std::string>* pAlso);
  // After "row" or "col": "labels:" and the labels, or "labels" "embedded".
  void parseLabelsItem(TokenStream& tokens, const std::string& what, bool& bEmbedded);

  // Whether the header gave the number of rows and of columns.
  bool _bRowsStated = false;
  bool _bColsStated = false;
};

}  // namespace graphparse
}  // namespace kiv

#endif
