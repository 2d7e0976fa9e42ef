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
  // Each reader's refusal of rows and of columns beyond the bound; {n}
  // stands for the count.
  const struct {
    const char* name;
    EFileType ft;
    const char* rowsRefused;
    const char* colsRefused;
  } readers[] = {
      {"raw", FT_RAW, "CGraphParserRaw::read() - more than 32767 rows in file = DIR/g",
       "CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"comma-separated", FT_CSV, "CGraphParserRaw::read() - more than 32767 rows in file = DIR/g",
       "CGraphParserRaw::read() - more than 32767 columns in file = DIR/g"},
      {"DL", FT_DL, "number of rows out of range = {n}", "number of columns out of range = {n}"},
      // The pair's sizes are 16-bit fields: 32768 reads back as negative.
      {"binary pair", FT_UCINET, "CGraphParserUcinet::read() - negative size = DIR/g.##h",
       "CGraphParserUcinet::read() - negative size = DIR/g.##h"},
  };
  for (const auto& reader : readers) {
    for (const bool bRows : {true, false}) {
      for (const int n : {kMaxDimension, kMaxDimension + 1, kWrapsToSmall}) {
        SCOPED_TRACE(std::string(reader.name) + (bRows ? ", rows " : ", columns ") + std::to_string(n));
        CScratchDir dir;
        switch (reader.ft) {
          case FT_RAW: dir.write("g", matrixText(bRows, n, ' ')); break;
          case FT_CSV: dir.write("g", matrixText(bRows, n, ',')); break;
          case FT_DL: dir.write("g", dlText(bRows, n)); break;
          default:
            // A 16-bit field cannot state 65536 + 16960 at all.
            if (n == kWrapsToSmall) continue;
            dir.write("g.##h", bRows ? pairHeader(n, 1) : pairHeader(1, n));
            dir.write("g.##d", n <= kMaxDimension ? pairData(n) : std::string());
            break;
        }
        std::string expected = bRows ? "32767x1: 32766,0=1" : "1x32767: 0,32766=1";
        if (n > kMaxDimension) {
          expected = std::string("error: ") + (bRows ? reader.rowsRefused : reader.colsRefused);
          const std::string::size_type at = expected.find("{n}");
          if (at != std::string::npos) expected.replace(at, 3, std::to_string(n));
        }
        EXPECT_EQ(loaded(dir, dir.path("g"), reader.ft), expected);
      }
    }
  }
}

}  // namespace
