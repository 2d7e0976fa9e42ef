/*
 * Checks CData, an array of cells of one type in which a cell can also be empty. Two helpers
 * flatten a value into one line, one through toString() and one through operator(), so a single
 * comparison covers all its cells. The tests then follow a value through construction, typed reads
 * and writes, resizing, copies and moves. Bad sizes and null text are expected to throw, while a
 * wrong type, index or empty cell is expected to stop the process on an assertion, so the last
 * test needs a build with assertions enabled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common.h"
#include "expect_throw.h"

namespace {

// Every value as text and as a real, "|" between values.
std::string texts(const CData& d) {
  std::string s;
  // The separator goes before each value but the first, so two empty texts give "|". One empty
  // text and no cells both give "", which is why the tables compare size() too.
  for (int i = 0; i < d.size(); ++i) s += (i ? "|" : "") + d.toString(i);
  return s;
}

std::string reals(const CData& d) {
  std::string s;
  for (int i = 0; i < d.size(); ++i) s += (i ? "|" : "") + kiv::util::toString(d(i));
  return s;
}

TEST(CData, Construction) {
  const struct {
    const char* label;
    CData value;
    CData::Type type;
    int size;
    const char* texts;
    // A text cell reads as the whole number at its start: "2.9" gives 2.0000, "  -12abc" gives
    // -12.0000 and "x1" gives 0.0000.
    const char* reals;
  } cases[] = {
      {"default", CData(), CData::NONE, 0, "", ""},
      {"NONE x 5", CData(CData::NONE, 5), CData::NONE, 0, "", ""},
      {"INT x 3", CData(CData::INT, 3), CData::INT, 3, "0|0|0", "0.0000|0.0000|0.0000"},
      {"SHORT x 1", CData(CData::SHORT, 1), CData::SHORT, 1, "0", "0.0000"},
      {"DOUBLE x 2", CData(CData::DOUBLE, 2), CData::DOUBLE, 2, "0.0000|0.0000", "0.0000|0.0000"},
      {"STRING x 2", CData(CData::STRING, 2), CData::STRING, 2, "|", "0.0000|0.0000"},
      {"short", CData(static_cast<short>(7)), CData::SHORT, 1, "7", "7.0000"},
      {"int", CData(-3), CData::INT, 1, "-3", "-3.0000"},
      {"double", CData(2.5), CData::DOUBLE, 1, "2.5000", "2.5000"},
      {"whole double", CData(3.0), CData::DOUBLE, 1, "3.0000", "3.0000"},
      {"string", CData(std::string("2.9")), CData::STRING, 1, "2.9", "2.0000"},
      {"C text", CData("  -12abc"), CData::STRING, 1, "  -12abc", "-12.0000"},
      {"no digits", CData("x1"), CData::STRING, 1, "x1", "0.0000"},
      {"int vector", CData(std::vector<int>{1, 2, 3}), CData::INT, 3, "1|2|3", "1.0000|2.0000|3.0000"},
      {"empty short vector", CData(std::vector<short>{}), CData::SHORT, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.type(), c.type);
    EXPECT_EQ(c.value.size(), c.size);
    EXPECT_EQ(texts(c.value), c.texts);
    EXPECT_EQ(reals(c.value), c.reals);
  }

  // NONE answers at any index.
  EXPECT_EQ(CData().toString(0), "");
  // The number of a NONE value is 1.0 although its text is empty. reals() can't show this, since
  // its loop ends at size 0.
  EXPECT_EQ(CData()(0), 1.0);

  const CData floats(CData::FLOAT, 2);
  EXPECT_EQ(floats.type(), CData::FLOAT);
  EXPECT_EQ(floats.size(), 2);
  // FLOAT cells start out empty, unlike the zeros of the INT, SHORT and DOUBLE rows above. They
  // stay out of the table because reading an empty cell as text asserts.
  EXPECT_FALSE(floats.isValidData(0, CData::FLOAT));
}

TEST(CData, Getters) {
  const CData d(2.5);
  double dv = 0;
  float fv = 0;
  EXPECT_TRUE(d.get(dv, 0));
  // A DOUBLE cell can also be read into a float; 2.5 is exact in both types, so plain equality
  // holds.
  EXPECT_TRUE(d.get(fv, 0));
  EXPECT_EQ(dv, 2.5);
  EXPECT_EQ(fv, 2.5f);

  short sv = 0;
  EXPECT_TRUE(CData(static_cast<short>(7)).get(sv, 0));
  EXPECT_EQ(sv, 7);

  std::string text;
  EXPECT_TRUE(CData("q").get(text, 0));
  EXPECT_EQ(text, "q");

  // The target starts longer than the source, so get() has to shrink it to three elements and not
  // just overwrite the first three.
  std::vector<int> ints(5, 9);
  EXPECT_TRUE(CData(std::vector<int>{4, 5, 6}).get(ints));
  EXPECT_EQ(ints, (std::vector<int>{4, 5, 6}));

  CData shorts(CData::SHORT, 2);
  EXPECT_TRUE(shorts.set(std::vector<short>{8, 9}));
  std::vector<short> sv2;
  EXPECT_TRUE(shorts.get(sv2));
  EXPECT_EQ(sv2, (std::vector<short>{8, 9}));
}

TEST(CData, SizeTypeAndClearEmptyTheCells) {
  CData d(CData::DOUBLE, 2);
  d.size(4);
  EXPECT_EQ(d.type(), CData::DOUBLE);
  EXPECT_EQ(d.size(), 4);
  // Cells 0 and 1 held 0.0 before the resize. They must come out as empty as the new cells 2 and
  // 3.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(d.isValidData(i, CData::DOUBLE)) << i;
  EXPECT_TRUE(d.set(1.5, 3));
  EXPECT_EQ(d(3), 1.5);
  d.size(1);
  EXPECT_FALSE(d.isValidData(0, CData::DOUBLE));

  CData n(std::vector<int>{1, 2, 3});
  // A change of type keeps the count but drops the values: 1, 2 and 3 are not converted to text.
  n.type(CData::STRING);
  EXPECT_EQ(n.size(), 3);
  EXPECT_FALSE(n.isValidData(0, CData::STRING));
  EXPECT_TRUE(n.set(std::string("x"), 2));
  EXPECT_EQ(n.toString(2), "x");
  n.clear();
  EXPECT_EQ(n.size(), 3);
  EXPECT_EQ(n.type(), CData::STRING);
  EXPECT_FALSE(n.isValidData(2, CData::STRING));
}

TEST(CData, CopiesOwnTheirCells) {
  CData source(std::vector<int>{1, 2, 3});
  {
    // The copy is changed and destroyed in this inner scope before the source is read again, so a
    // block shared by both would show up.
    CData copy(source);
    copy.set(9, 1);
    EXPECT_EQ(texts(copy), "1|9|3");
  }
  EXPECT_EQ(texts(source), "1|2|3");

  // Self-assignment must keep the cells; freeing the target's block before copying would destroy
  // the source as well.
  const CData& self = source;
  source = self;
  EXPECT_EQ(texts(source), "1|2|3");

  CData text("abc");
  text = source;  // frees the text cell, takes three int cells
  EXPECT_EQ(text.type(), CData::INT);
  EXPECT_EQ(texts(text), "1|2|3");
  source = CData("z");
  EXPECT_EQ(texts(text), "1|2|3");
  EXPECT_EQ(texts(source), "z");

  // A copy of empty cells holds empty cells.
  CData sized(CData::STRING, 3);
  sized.size(2);
  CData sizedCopy(sized);
  EXPECT_EQ(sizedCopy.size(), 2);
  EXPECT_FALSE(sizedCopy.isValidData(1, CData::STRING));
}

TEST(CData, MovesLeaveTheSourceEmpty) {
  // The loop variable is a copy because the elements of an initializer list are const and could
  // not be moved from.
  for (CData source : {CData("x"), CData(std::vector<int>{1, 2})}) {
    const std::string expected = texts(source);
    CData moved(std::move(source));
    EXPECT_EQ(texts(moved), expected);
    EXPECT_EQ(source.type(), CData::NONE);
    EXPECT_EQ(source.size(), 0);

    CData target(std::vector<int>{7, 8, 9});
    target = std::move(moved);
    EXPECT_EQ(texts(target), expected);
    EXPECT_EQ(moved.size(), 0);
    moved = CData(4);  // a moved-from value is usable again
    EXPECT_EQ(texts(moved), "4");
  }
}

// A single text is kept in place up to 14 bytes and in a block of its own
// beyond; every path must give back the same bytes, zero bytes included.
TEST(CData, SingleTextsOfEveryLengthReadBackWhole) {
  // Lengths 13 to 16 lie on both sides of the in-place bound. The explicit length 4 keeps the zero
  // byte and the z after it in the text.
  const std::string texts[] = {
      "",
      "7",
      std::string(13, 'a'),
      std::string(14, 'b'),
      std::string(15, 'c'),
      std::string(16, 'd'),
      std::string(300, 'e'),
      std::string("12\0z", 4),
      std::string("34\0") + std::string(20, 'f'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE("length " + std::to_string(text.size()));
    CData value(text);
    std::string read;
    ASSERT_TRUE(value.get(read, 0));
    EXPECT_EQ(read, text);
    EXPECT_EQ(value.toString(0), text);
    // strtol stops at the first byte that is not part of a number, so the text with the zero byte
    // reads as 12.
    EXPECT_EQ(value(0), static_cast<double>(std::strtol(text.c_str(), nullptr, 10)));

    // A copy owns its text: replacing either side's leaves the other whole,
    // whichever way the replacement crosses the in-place bound.
    for (const std::string& other : texts) {
      CData copy(value);
      ASSERT_TRUE(copy.set(other, 0));
      EXPECT_EQ(copy.toString(0), other);
      EXPECT_EQ(value.toString(0), text);
      copy = value;
      EXPECT_EQ(copy.toString(0), text);
    }
    // The move comes after the inner loop, which still compares against value.
    CData moved(std::move(value));
    EXPECT_EQ(moved.toString(0), text);
    CData assigned(std::vector<int>{1, 2});
    assigned = moved;
    EXPECT_EQ(assigned.toString(0), text);
    // Setting the type that the value already has empties the cell all the same.
    assigned.type(CData::STRING);
    EXPECT_FALSE(assigned.isValidData(0, CData::STRING));
  }
}

TEST(CData, RefusesNegativeSizesAndNullText) {
  EXPECT_EQ(thrownMessage([] { CData(CData::INT, -1); }), "CData() - negative size = -1");
  EXPECT_EQ(thrownMessage([] { CData(CData::NONE, -2); }), "CData() - negative size = -2");
  CData d(1);
  EXPECT_EQ(thrownMessage([&] { d.size(-3); }), "CData::size() - negative size = -3");
  // The refused resize must leave the old cell and its 1 in place.
  EXPECT_EQ(texts(d), "1");
  EXPECT_EQ(thrownMessage([] { CData(static_cast<const char*>(nullptr)); }), "CData() - NULL text passed in");
}

TEST(CDataDeathTest, MisuseFailsAnAssertion) {
  const CData shortValue(static_cast<short>(7));
  const CData doubles(CData::DOUBLE, 2);
  const CData floats(CData::FLOAT, 2);
  const struct {
    const char* label;
    // The misuse is stored, not run, so that it happens only inside EXPECT_DEATH, which runs it in
    // a child process.
    std::function<void()> misuse;
  } cases[] = {
      {"int from SHORT",
       [&] {
         int v;
         shortValue.get(v, 0);
       }},
      {"short out of range",
       [&] {
         short v;
         shortValue.get(v, 1);
       }},
      {"float from FLOAT",
       [&] {
         float v;
         floats.get(v, 0);
       }},
      {"empty cell",
       [&] {
         // After the resize, index 3 is in range but its cell is empty, so the emptiness is what
         // fails here.
         CData d(doubles);
         d.size(4);
         double v;
         d.get(v, 3);
       }},
      {"int vector from SHORT",
       [&] {
         std::vector<int> v;
         shortValue.get(v);
       }},
      {"set int on SHORT",
       [&] {
         CData d(shortValue);
         d.set(1, 0);
       }},
      {"set double on INT",
       [] {
         CData d(1);
         d.set(1.0, 0);
       }},
      {"set past the end",
       [] {
         CData d(1);
         d.set(2, 1);
       }},
      {"set longer vector",
       [] {
         CData d(CData::INT, 2);
         d.set(std::vector<int>{1, 2, 3});
       }},
      {"set shorter vector",
       [] {
         CData d(CData::INT, 2);
         d.set(std::vector<int>{1});
       }},
      {"real out of range", [&] { doubles(-1); }},
      {"real of empty DOUBLE cell",
       [] {
         CData d(2.0);
         d.clear();
         d(0);
       }},
      {"text out of range", [&] { doubles.toString(2); }},
      {"text of empty FLOAT cell", [&] { floats.toString(0); }},
  };
  for (const auto& c : cases) EXPECT_DEATH(c.misuse(), "Assertion") << c.label;
}

}  // namespace
