// The DL reader's extended header, header and labels.
#include "dlheader.h"

namespace kiv {
namespace graphparse {

namespace {

// Building a std::string from a null pointer is undefined, so a token missing at the end of the
// input becomes empty text in the error messages.
std::string text(const char* t) { return t != nullptr ? std::string(t) : std::string(); }

}  // namespace

// Reads the type statements in front of "dl" and consumes "dl" itself, so parseHeader can go on
// from the next token. Returns false when the tokens end before "dl"; the default types are filled
// in even then.
bool CDLHeaderParser::parseExtendedHeader(TokenStream& tokens, const IGraph::ID& defaultId) {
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
  // Done after the loop, so a type stated in the file wins over the one from defaultId.
  if (_header.rowNodesType == kiv::MMNONE) _header.rowNodesType = defaultId.rowType();
  if (_header.colNodesType == kiv::MMNONE) _header.colNodesType = defaultId.colType();
  return t != nullptr;
}

// Handles one keyword with its operands on each pass. It returns true once "data:" is consumed,
// which leaves the stream at the first data token, and false when the input ends first. A token
// that matches no keyword is passed over without an error.
bool CDLHeaderParser::parseHeader(TokenStream& tokens) {
  const char* t = tokens.next();
  while (t != nullptr && !equals(t, "data:")) {
    if (equals(t, "format")) {
      _header.format = parseFormat(tokens.next());
    } else if (equals(t, "alpha") || equals(t, "recodena")) {
      // The operand is read and dropped; otherwise the next pass would take it for a keyword.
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
      // Which count, before the next token: it may start a new line, and
      // the keyword's text with the old one.
      const bool bRows = equals(t, "n") || equals(t, "nr");
      // "n" sets both counts: n=5 gives 5 rows and 5 columns, while nr=5 leaves the columns as
      // they were.
      const bool bCols = equals(t, "n") || equals(t, "nc");
      const char* k = tokens.next();
      // count hands its text straight to strtol, so the end of the input has to be caught before
      // the call.
      if (k == nullptr) return false;
      const int n = count(k);
      if (bRows) {
        _header.nr = n;
        _bRowsStated = true;
      }
      if (bCols) {
        _header.nc = n;
        _bColsStated = true;
      }
      if (!bRows && !bCols) _header.nm = n;
    } else if (equals(t, "labels:")) {
      // A label list carries no length of its own; its length comes from the counts, so these must
      // stand earlier in the header.
      if (_header.nr == 0 || _header.nc == 0)
        throw kiv_exception("dl file must set rows and cols before specifying labels");
      // One list serves both sides: nr labels are read, and each is stored as a row label and as a
      // column label.
      readLabels(tokens, _header.nr, kiv::kMaxDimension, _header.rowLabels, &_header.colLabels);
    } else if (equals(t, "labels")) {
      t = tokens.next();
      if (!equals(t, "embedded")) throw kiv_exception("'labels' followed by invalid token = " + text(t));
      // Only notes that the labels stand among the data; no label is read here.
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
      // Matrix labels are bounded by kMaxTotalRows, not by kMaxDimension as the row and column
      // labels are.
      readLabels(tokens, _header.nm, kMaxTotalRows, _header.matrixLabels, nullptr);
    }
    // Each branch has consumed its last operand by now, so this token starts the next item.
    t = tokens.next();
  }
  return t != nullptr;
}

void CDLHeaderParser::parseRowToken(TokenStream& tokens) { parseLabelsItem(tokens, "row", _header.rowLabelsEmbedded); }

void CDLHeaderParser::parseColToken(TokenStream& tokens) { parseLabelsItem(tokens, "col", _header.colLabelsEmbedded); }

// Returns a token without a quotation mark as it is. Otherwise it adds tokens, with one blank
// between them, until a second mark turns up, and returns what lies between the two. The tokens
// "New and York" thus give New York; text outside the marks is dropped.
std::string CDLHeaderParser::readLabel(TokenStream& tokens) {
  const char* t = tokens.next();
  if (t == nullptr) throw kiv_exception("could not read a label");
  // Copied at once, because the text behind t may change with the next call of next().
  std::string gathered(t);
  std::string::size_type open = gathered.find('"');
  if (open == std::string::npos) return gathered;
  std::string::size_type close;
  // The search starts behind the opening mark, or that mark would be found as its own end. For "A"
  // in quotes, open is 0 and close is 2, so substr(1, 1) gives A.
  while ((close = gathered.find('"', open + 1)) == std::string::npos) {
    t = tokens.next();
    if (t == nullptr) throw kiv_exception("no matching end quotation mark for label");
    gathered += ' ';
    gathered += t;
  }
  return gathered.substr(open + 1, close - open - 1);
}

// Without bStore the labels are still read, to move the stream past them, but they go to a list
// that is thrown away.
void CDLHeaderParser::readColLabels(TokenStream& tokens, bool bStore) {
  if (bStore) {
    readLabels(tokens, _header.nc, kiv::kMaxDimension, _header.colLabels, nullptr);
  } else {
    std::vector<std::string> dropped;
    readLabels(tokens, _header.nc, kiv::kMaxDimension, dropped, nullptr);
  }
}

// Accepts the long names that the other parseFormat writes, as well as short forms. Partition, pt,
// pr and ps are all read as a full matrix. A new format needs its keywords here and its name
// there.
CDLHeaderParser::EFormat CDLHeaderParser::parseFormat(const char* t) const {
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

void CDLHeaderParser::readLabels(TokenStream& tokens, int n, long max, std::vector<std::string>& labels,
                                 std::vector<std::string>* pAlso) {
  // Checked before any token is read, so a bad count leaves the stream and the lists untouched. A
  // count of 0 passes and reads nothing.
  if (n < 0 || n > max) throw kiv_exception("number of labels out of range = " + kiv::util::toString(n));
  for (int i = 0; i < n; ++i) {
    std::string label = readLabel(tokens);
    // Labels are appended and the list is not cleared, so a second list in the same header adds to
    // the first.
    labels.push_back(label);
    if (pAlso != nullptr) pAlso->push_back(label);
  }
}

// Handles what follows "row" or "col": "labels:" with the colon starts a list, while "labels"
// without it must be followed by "embedded" and only sets the flag. Any other value of what than
// "row" is treated as columns.
void CDLHeaderParser::parseLabelsItem(TokenStream& tokens, const std::string& what, bool& bEmbedded) {
  const char* t = tokens.next();
  if (equals(t, "labels:")) {
    if (what == "row")
      readLabels(tokens, _header.nr, kiv::kMaxDimension, _header.rowLabels, nullptr);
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

}  // namespace graphparse
}  // namespace kiv
