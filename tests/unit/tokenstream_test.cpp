#include "tokenstream.h"

#include <gtest/gtest.h>

#include <string>

#include "expect_throw.h"
#include "tempdir.h"

using kiv::graphparse::TokenStream;

namespace {

// Runs one call per letter of ops (f first, n next, F lineFirst, l lineNext)
// and joins what they return with blanks; "-" stands for no token.
std::string walk(TokenStream& ts, const std::string& ops) {
  std::string out;
  for (char op : ops) {
    const char* t = nullptr;
    switch (op) {
      case 'f': t = ts.first(); break;
      case 'n': t = ts.next(); break;
      case 'F': t = ts.lineFirst(); break;
      case 'l': t = ts.lineNext(); break;
      default: ADD_FAILURE() << "bad op " << op;
    }
    if (!out.empty()) out += ' ';
    out += t != nullptr ? t : "-";
  }
  return out;
}

TEST(TokenStream, Walks) {
  const struct {
    const char* label;
    std::string text;
    const char* ops;
    const char* tokens;
  } cases[] = {
      {"empty file", "", "fnn", "- - -"},
      {"separators only", " ,\t\r\n\n,,\n  ", "n", "-"},
      {"runs of separators", "a,,b  c\n\n \t\nd", "nnnnn", "a b c d -"},
      {"crlf as lf", "1 2\r\n\r\n3\r\n", "nnnn", "1 2 3 -"},
      {"last line without line feed", "x\ny z", "nnnn", "x y z -"},
      {"next starts like first", "\n\nx y\nz", "nn", "x y"},
      {"first skips empty lines", "\n , \nb c\nd", "ff", "b d"},
      {"lineFirst drops the rest", "a b c\n\n d e", "FFll", "a d e -"},
      {"lineNext stays at the line end", "1 2\n\n3 4", "Flllnl", "1 2 - - 3 4"},
      {"after the end everything is null", "a", "nnfFl", "a - - - -"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TokenStream ts(dir.write("t", c.text));
    EXPECT_EQ(walk(ts, c.ops), c.tokens);
  }
}

TEST(TokenStream, SeparatorsApplyFromTheNextStep) {
  TempDir dir;
  TokenStream ts(dir.write("t", "a=b c=d;e\nn=5"));
  EXPECT_EQ(walk(ts, "n"), "a=b");
  ts.separators() = "=;, \t\n\r";
  EXPECT_EQ(walk(ts, "nnnnnn"), "c d e n 5 -");
}

TEST(TokenStream, LineLengthLimit) {
  TempDir dir;
  const std::string longest(9999, 'x');
  TokenStream fits(dir.write("fits", "a\n" + longest + "\nb"));
  EXPECT_EQ(std::string(fits.next()), "a");
  EXPECT_EQ(std::string(fits.next()), longest);
  EXPECT_EQ(std::string(fits.next()), "b");

  // The over-long line ends the stream: neither it nor what follows is read.
  TokenStream ends(dir.write("ends", "a\n" + longest + "y\nb"));
  EXPECT_EQ(walk(ends, "nnnf"), "a - - -");
}

TEST(TokenStream, StreamsKeepTheirOwnPosition) {
  TempDir dir;
  TokenStream one(dir.write("one", "a b c\nd"));
  TokenStream two(dir.write("two", "1 2\n3 4"));
  std::string seen;
  for (int i = 0; i < 5; ++i) seen += walk(one, "n") + walk(two, "n");
  EXPECT_EQ(seen, "a1b2c3d4--");
}

TEST(TokenStream, MissingFile) {
  EXPECT_EQ(thrownMessage([] { TokenStream ts("/nonexistent/matrix.dl"); }),
            "could not open file /nonexistent/matrix.dl");
}

}  // namespace
