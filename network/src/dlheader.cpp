// The DL header record and its writing.
#include "dlheader.h"

namespace kiv {
namespace graphparse {

namespace {

// A title line, the labels one a line (quoted when they hold a blank),
// then an empty line; nothing for no labels.
void writeLabels(const char* title, const std::vector<std::string>& labels, std::ostream& out) {
  // With no labels the title is left out as well, so the reader never meets a label list with
  // nothing in it.
  if (labels.empty()) return;
  out << title << std::endl;
  for (const std::string& label : labels) {
    // readLabel takes an unquoted label as a single token but joins quoted tokens up to the
    // closing mark, so a label such as New York comes back whole only with the quotes.
    if (label.find(' ') != std::string::npos)
      out << '"' << label << '"' << std::endl;
    else
      out << label << std::endl;
  }
  out << std::endl;
}

}  // namespace

// Sets the values that hold when a header leaves a keyword out: a full matrix, diagonal present,
// one matrix, no labels.
void CDLHeaderParser::Header::clear() {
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
  // MMNONE stands for a type not stated: parseExtendedHeader then takes the default ID's type, and
  // writeExtendedHeader writes no line for it.
  rowNodesType = kiv::MMNONE;
  colNodesType = kiv::MMNONE;
}

// The two flags are kept apart from the counts so that checkCounts can tell a stated 0 from a
// count that was never given.
void CDLHeaderParser::clearHeader() {
  _header.clear();
  _bRowsStated = _bColsStated = false;
}

// Must be written before writeHeader, because parseExtendedHeader stops at the "dl" with which
// that one begins.
void CDLHeaderParser::writeExtendedHeader(const Header& hdr, std::ostream& out) const {
  if (hdr.rowNodesType != kiv::MMNONE) {
    out << "row type = ";
    out << kiv::util::mapType(hdr.rowNodesType) << std::endl;
  }
  if (hdr.colNodesType != kiv::MMNONE) {
    out << "col type = ";
    out << kiv::util::mapType(hdr.colNodesType) << std::endl;
  }
}

// The counts go out before the labels because parseHeader needs them to know how many labels to
// read. The closing "data:" is the token at which it stops.
void CDLHeaderParser::writeHeader(const Header& hdr, std::ostream& out) const {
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

std::string CDLHeaderParser::parseFormat(EFormat format) const {
  static const char* const names[] = {"fullmatrix", "blockmatrix", "lowerhalf", "upperhalf",
                                      "nodelist1",  "nodelist2",   "edgelist1", "edgelist2"};
  // The format is used as an index into names, so the range is checked first. The names must stay
  // in the order of the enum.
  if (format < eFullMatrix || format > eEdgeList2) throw kiv_exception("invalid enumerated format");
  return names[format];
}

}  // namespace graphparse
}  // namespace kiv
