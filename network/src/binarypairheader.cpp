/*
 * Reads, checks and writes the header of a binary matrix file: sizes, title, element type and
 * labels. read takes the parts in file order because the earlier ones shape the later: the
 * dimension count sets how many sizes and flags follow, and the flags tell which label lists are
 * there. checkWritable throws for a header that disagrees with the graph or breaks a limit; write
 * tests nothing itself, so the check has to come first.
 */
#include "binarypairheader.h"

#include "binarycodec.h"
#include "common.h"

namespace kiv {
namespace graphparse {

namespace {

// The first byte is the length of the text after it, so the marker can also be read as a
// length-prefixed text. The literal is in two pieces because the hex escape would otherwise take
// the D and A of DATE as further digits.
const char kMarker[] =
    "\x05"
    "DATE:";
const std::size_t kMaxTitle = 127;
// The same limit as the reader's for variable labels, so what is written can be read back.
const std::size_t kMaxLabel = 1023;

[[noreturn]] void refuseWrite(const std::string& complaint) {
  throw kiv_exception("CGraphParserUcinet::write() - " + complaint);
}

}  // namespace

void CBinaryPairHeader::clear() {
  year = month = day = dayOfWeek = 0;
  labelType = VARIABLE;
  dim = 2;
  nr = nc = 0;
  nm = 1;
  strTitle.clear();
  areColumnLabels = areRowLabels = areMatrixLabels = 0;
  dataType = REAL;
  colLabels.clear();
  rowLabels.clear();
  matrixLabels.clear();
}

int CBinaryPairHeader::cellSize() const {
  switch (dataType) {
    case BYTE: return 1;
    case SMALLINT: return 2;
    case REAL: return 4;
    default: return 0;
  }
}

std::string CBinaryPairHeader::filenameBase(const std::string& filename) {
  for (const char* suffix : {".##h", ".##H", ".##d", ".##D"})
    if (filename.find(suffix) != std::string::npos) return filename.substr(0, filename.size() - 4);
  return filename;
}

// With a null into the labels are read only to get past them.
void CBinaryPairHeader::readLabels(CBinaryReader& in, int count, std::vector<std::string>* into) {
  for (int i = 0; i < count; ++i) {
    std::string label;
    switch (labelType) {
      case FIXED10: label = in.fixedLabel(10); break;
      case FIXED20: label = in.fixedLabel(20); break;
      default: label = in.variableLabel(); break;
    }
    if (into != nullptr) into->push_back(label);
  }
}

void CBinaryPairHeader::read(CBinaryReader& in) {
  // Without the marker the header starts at its data type, and its labels
  // are of the fixed 10-byte kind.
  const std::string marker(kMarker, sizeof kMarker - 1);
  if (in.startsWith(marker)) {
    // startsWith has put the position back, so the marker is still to be consumed.
    in.text();
    year = in.int16();
    month = in.int16();
    day = in.int16();
    dayOfWeek = in.int16();
    std::uint16_t lt = in.uint16();
    labelType = lt == 0 ? FIXED10 : lt == 1 ? FIXED20 : VARIABLE;
  } else {
    labelType = FIXED10;
  }
  dataType = static_cast<DataType>(in.byte());
  dim = in.int16();
  // The code below uses the first two sizes and flags without a test.
  if (dim < 2) in.fail("fewer than two dimensions (" + kiv::util::toString(dim) + ")");
  // A size and a flag byte per dimension must fit in what is left.
  if (in.remaining() < 3u * static_cast<std::uint64_t>(dim)) in.fail("file ends early");
  std::vector<std::int16_t> sizes(static_cast<std::size_t>(dim));
  for (std::int16_t& s : sizes) s = in.int16();
  // Columns come before rows in the file, for the sizes as for the flags and label lists.
  nc = sizes[0];
  nr = sizes[1];
  if (nc < 0 || nr < 0) in.fail("negative size");
  // A missing, zero or negative third size counts as one matrix.
  nm = dim > 2 && sizes[2] > 0 ? sizes[2] : 1;
  strTitle = in.text();
  std::vector<std::int8_t> flags(static_cast<std::size_t>(dim));
  for (std::int8_t& f : flags) f = in.byte();
  areColumnLabels = static_cast<char>(flags[0]);
  areRowLabels = static_cast<char>(flags[1]);
  areMatrixLabels = dim > 2 ? static_cast<char>(flags[2]) : 0;
  if (areColumnLabels) readLabels(in, nc, &colLabels);
  if (areRowLabels) readLabels(in, nr, &rowLabels);
  if (areMatrixLabels) readLabels(in, nm, &matrixLabels);
  // Labels of a fourth or later dimension have no field to go to, but are read so that the stream
  // ends up behind the whole header.
  for (std::size_t d = 3; d < sizes.size(); ++d) {
    if (flags[d] == 0) continue;
    if (sizes[d] < 0) in.fail("negative size");
    readLabels(in, sizes[d], nullptr);
  }
}

void CBinaryPairHeader::checkWritable(std::int16_t rows, std::int16_t cols) const {
  if (dim < 2 || dim > 3) refuseWrite("cannot write " + kiv::util::toString(dim) + " dimensions");
  if (nr != rows || nc != cols) refuseWrite("header size differs from the graph's");
  if (dim == 3 && nm != 1) refuseWrite("header announces " + kiv::util::toString(nm) + " matrices, one is written");
  if (dim == 2 && areMatrixLabels) refuseWrite("matrix labels need a third dimension");
  if (strTitle.size() > kMaxTitle) refuseWrite("title longer than 127 characters");
  const struct {
    char flag;
    const std::vector<std::string>& labels;
    int count;
    const char* what;
  } lists[] = {
      {areColumnLabels, colLabels, nc, "column"},
      {areRowLabels, rowLabels, nr, "row"},
      {areMatrixLabels, matrixLabels, nm, "matrix"},
  };
  for (const auto& l : lists) {
    // Labels without their flag are not written, so they need no check.
    if (!l.flag) continue;
    if (l.labels.size() != static_cast<std::size_t>(l.count))
      refuseWrite(std::string("number of ") + l.what + " labels differs from the size");
    for (const std::string& s : l.labels)
      if (s.size() > kMaxLabel) refuseWrite("label longer than 1023 characters");
  }
}

void CBinaryPairHeader::write(std::ostream& out) const {
  using namespace binary;
  // With its length byte 5 in front this gives the very marker that read looks for.
  writeString(out, "DATE:");
  writeShort(out, year);
  writeShort(out, month);
  writeShort(out, day);
  writeShort(out, dayOfWeek);
  // Labels go out with two-byte lengths whatever labelType says, so the kind written is fixed too.
  writeShort(out, VARIABLE);
  writeByte(out, static_cast<std::int8_t>(dataType));
  writeShort(out, dim);
  writeShort(out, nc);
  writeShort(out, nr);
  // The third size, like the third flag below, must be there exactly when dim announces it.
  if (dim > 2) writeShort(out, nm);
  writeString(out, strTitle);
  writeByte(out, static_cast<std::int8_t>(areColumnLabels));
  writeByte(out, static_cast<std::int8_t>(areRowLabels));
  if (dim > 2) writeByte(out, static_cast<std::int8_t>(areMatrixLabels));
  if (areColumnLabels)
    for (const std::string& s : colLabels) writeLabel(out, s);
  if (areRowLabels)
    for (const std::string& s : rowLabels) writeLabel(out, s);
  if (areMatrixLabels)
    for (const std::string& s : matrixLabels) writeLabel(out, s);
}

}  // namespace graphparse
}  // namespace kiv
