// Counts at and beyond the index bound, through every matrix reader: the
// largest count makes a graph of that many rows or columns, and every
// larger one is refused by its own number, whatever it would wrap to
// (65536 + 16960 wraps to 16960, a size any reader would take).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "graphtext.h"
#include "netxml2.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

using namespace kiv;

namespace {

const int kWrapsToSmall = 65536 + 16960;

// n x 1 or 1 x n cells, all 0 but the last, which is 1.
std::string matrixText(bool bRows, int n, char sep) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    text += i + 1 < n ? '0' : '1';
    text += bRows ? '\n' : sep;
  }
  return bRows ? text : text + "\n";
}

// The one cell of the last row or column as a two-mode edge list: the
// sparse form, whatever the count.
std::string dlText(bool bRows, int n) {
  const std::string count = std::to_string(n);
  return bRows ? "dl nr " + count + " nc 1 format el2 data:\n" + count + " 1 1\n"
               : "dl nr 1 nc " + count + " format el2 data:\n1 " + count + " 1\n";
}

void putShort(std::string& s, int v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// The sizes as the format holds them, in 16 bits; cells of real numbers,
// where 1e38 is no edge.
std::string pairHeader(int rows, int cols) {
  std::string h(
      "\x05"
      "DATE:",
      6);
  for (int i = 0; i < 4; ++i) putShort(h, 0);
  putShort(h, 2);  // variable-length labels
  h += '\x07';     // real cells
  putShort(h, 2);  // dimensions
  putShort(h, cols);
  putShort(h, rows);
  h += std::string(3, '\0');  // no title, no labels
  return h;
}

std::string pairData(int cells) {
  std::string d;
  for (int i = 0; i < cells; ++i) {
    const float x = i + 1 < cells ? 1e38f : 1.0f;
    std::uint32_t u;
    std::memcpy(&u, &x, 4);
    for (int b = 0; b < 4; ++b) d += static_cast<char>((u >> (8 * b)) & 0xFF);
  }
  return d;
}

// The graph loaded, or "error: " and the message with the folder as DIR.
std::string loaded(const CScratchDir& dir, const std::string& path, EFileType ft) {
  CGraph g;
  try {
    g.load(path, ft);
  } catch (const kiv_exception& e) {
    std::string message = e.what();
    const std::string::size_type at = message.find(dir.path());
    if (at != std::string::npos) message.replace(at, dir.path().size(), "DIR");
    return "error: " + message;
  }
  return shape(g);
}

TEST(IndexBound, EveryReaderRefusesCountsBeyondIt) {
  const struct {
    const char* reader;
    EFileType ft;
    bool bRows;
    int n;
    const char* outcome;
  } cases[] = {
      {"raw", FT_RAW, true, 32767, "32767x1: 32766,0=1"},
      {"raw", FT_RAW, true, 32768, "error: CGraphParserRaw::read() - more than 32767 rows in file = DIR/g"},
      {"raw", FT_RAW, true, kWrapsToSmall, "error: CGraphParserRaw::read() - more than 32767 rows in file = DIR/g"},
      {"raw", FT_RAW, false, 32767, "1x32767: 0,32766=1"},
      {"raw", FT_RAW, false, 32768, "error: CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"raw", FT_RAW, false, kWrapsToSmall, "error: CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"comma-separated", FT_CSV, true, 32767, "32767x1: 32766,0=1"},
      {"comma-separated", FT_CSV, true, 32768, "error: CGraphParserRaw::read() - more than 32767 rows in file = DIR/g"},
      {"comma-separated", FT_CSV, true, kWrapsToSmall,
       "error: CGraphParserRaw::read() - more than 32767 rows in file = DIR/g"},
      {"comma-separated", FT_CSV, false, 32767, "1x32767: 0,32766=1"},
      {"comma-separated", FT_CSV, false, 32768,
       "error: CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"comma-separated", FT_CSV, false, kWrapsToSmall,
       "error: CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"DL", FT_DL, true, 32767, "32767x1: 32766,0=1"},
      {"DL", FT_DL, true, 32768, "error: number of rows out of range = 32768"},
      {"DL", FT_DL, true, kWrapsToSmall, "error: number of rows out of range = 82496"},
      {"DL", FT_DL, false, 32767, "1x32767: 0,32766=1"},
      {"DL", FT_DL, false, 32768, "error: number of columns out of range = 32768"},
      {"DL", FT_DL, false, kWrapsToSmall, "error: number of columns out of range = 82496"},
      // The pair's sizes are 16-bit fields: 32768 reads back as negative,
      // and 65536 + 16960 cannot be stated at all.
      {"binary pair", FT_UCINET, true, 32767, "32767x1: 32766,0=1"},
      {"binary pair", FT_UCINET, true, 32768, "error: CGraphParserUcinet::read() - negative size = DIR/g.##h"},
      {"binary pair", FT_UCINET, false, 32767, "1x32767: 0,32766=1"},
      {"binary pair", FT_UCINET, false, 32768, "error: CGraphParserUcinet::read() - negative size = DIR/g.##h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reader) + (c.bRows ? ", rows " : ", columns ") + std::to_string(c.n));
    CScratchDir dir;
    switch (c.ft) {
      case FT_RAW: dir.write("g", matrixText(c.bRows, c.n, ' ')); break;
      case FT_CSV: dir.write("g", matrixText(c.bRows, c.n, ',')); break;
      case FT_DL: dir.write("g", dlText(c.bRows, c.n)); break;
      default:
        dir.write("g.##h", c.bRows ? pairHeader(c.n, 1) : pairHeader(1, c.n));
        dir.write("g.##d", c.n <= kMaxDimension ? pairData(c.n) : std::string());
        break;
    }
    EXPECT_EQ(loaded(dir, dir.path("g"), c.ft), c.outcome);
  }
}

}  // namespace
