/*
 * Writes small files to a scratch folder and steps through them with TokenStream, comparing the
 * tokens as one line of text. walk() turns a string of letters into calls, so a case can mix steps
 * that cross line ends with steps that stop there. The remaining tests cover changed separators,
 * long and endless lines, two streams at once and a file that cannot be opened.
 */
#include "tokenstream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "expect_throw.h"
#include "files.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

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
  // For example, Flllnl on "1 2", an empty line and "3 4" gives 1 and 2, then null twice because
  // lineNext does not leave the line; next moves on to 3, and lineNext works again for 4.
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
  CScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TokenStream ts(dir.write("t", c.text));
    EXPECT_EQ(walk(ts, c.ops), c.tokens);
  }
}

TEST(TokenStream, SeparatorsApplyFromTheNextStep) {
  CScratchDir dir;
  TokenStream ts(dir.write("t", "a=b c=d;e\nn=5"));
  EXPECT_EQ(walk(ts, "n"), "a=b");
  // The first line has already been read at this point, yet its rest is cut by the new set into c,
  // d and e. The assignment replaces the old set, so blanks and line ends must be listed again.
  ts.separators() = "=;, \t\n\r";
  EXPECT_EQ(walk(ts, "nnnnnn"), "c d e n 5 -");
}

TEST(TokenStream, ReadsLinesOfAnyLengthWhole) {
  CScratchDir dir;
  // A line must arrive as one token whatever its length, and the line after it must still be
  // found.
  for (std::size_t length : {9999, 10000, 100000}) {
    const std::string line(length, 'x');
    TokenStream ts(dir.write("t", "a\n" + line + "\nb"));
    EXPECT_EQ(walk(ts, "nnnn"), "a " + line + " b -") << length;
  }
}

TEST(TokenStream, RefusesARunawayLine) {
  // A line feed never comes: zero bytes, which read as no token.
  CScratchDir dir;
  const std::string name = dir.path("runaway");
  // The unnamed stream closes at the end of the statement, so its two bytes are in the file before
  // the resize.
  std::ofstream(name.c_str()) << "a\n";
  // Growing a file fills it with zero bytes, so the second line has kMaxLine characters and no
  // line feed, which is already too long.
  std::filesystem::resize_file(name, 2 + TokenStream::kMaxLine);
  TokenStream ts(name);
  EXPECT_EQ(walk(ts, "n"), "a");
  EXPECT_EQ(thrownMessage([&] { ts.next(); }),
            "TokenStream::readLine() - line of 67108864 characters or more in file = " + name);
}

TEST(TokenStream, StreamsKeepTheirOwnPosition) {
  CScratchDir dir;
  TokenStream one(dir.write("one", "a b c\nd"));
  TokenStream two(dir.write("two", "1 2\n3 4"));
  std::string seen;
  // Both files hold four tokens, so the fifth round yields a null from each stream.
  for (int i = 0; i < 5; ++i) seen += walk(one, "n") + walk(two, "n");
  EXPECT_EQ(seen, "a1b2c3d4--");
}

TEST(TokenStream, MissingFile) {
  // The constructor opens the file and throws, before a token is asked for.
  EXPECT_EQ(thrownMessage([] { TokenStream ts("/nonexistent/matrix.dl"); }),
            "could not open file /nonexistent/matrix.dl");
}

}  // namespace
