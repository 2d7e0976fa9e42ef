/*
 * Checks the shared helpers: the mapType() overloads between classes, words and row and column
 * pairs, text comparison, number conversion and the exception type. Expected failures are compared
 * by their exact message, so rewording one in the code breaks a test here. The table loops name
 * the current input in many of their messages, which tells the failing row.
 */
#include "common.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "expect_throw.h"

using namespace kiv;

namespace {

TEST(MapType, ClassToWord) {
  const struct {
    EMetaMatrix mm;
    const char* word;
  } cases[] = {
      {MMNONE, "none"},      {MMP, "agent"},    {MMK, "knowledge"}, {MMR, "resource"}, {MMT, "task"},
      {MMO, "organization"}, {MML, "location"}, {MME, "event"},     {MMACT, "action"}, {MMROL, "role"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(util::mapType(c.mm), c.word);
    // The c_str() picks the overload that takes a word, so this maps the class to its word and
    // back.
    EXPECT_EQ(util::mapType(util::mapType(c.mm).c_str()), c.mm) << c.word;
  }
  for (int bad : {0, 2, 3, 8, 9, 19, -1, 100})
    EXPECT_EQ(thrownMessage([&] { util::mapType(static_cast<EMetaMatrix>(bad)); }),
              "mapType() - cannot map type to a string")
        << bad;
}

TEST(MapType, WordToClass) {
  // The cast selects the word overload. Null means no class, whereas the empty text further down
  // is an error.
  EXPECT_EQ(util::mapType(static_cast<const char*>(nullptr)), MMNONE);
  for (const char* w : {"AGENT", "Agent", "agent"}) EXPECT_EQ(util::mapType(w), MMP) << w;
  EXPECT_EQ(util::mapType("NONE"), MMNONE);
  EXPECT_EQ(thrownMessage([] { util::mapType("Skill"); }), "mapType() - could not map type = Skill");
  EXPECT_EQ(thrownMessage([] { util::mapType(""); }), "mapType() - could not map type = ");
  EXPECT_EQ(thrownMessage([] { util::mapType("agents"); }), "mapType() - could not map type = agents");
}

TEST(MapType, Split) {
  const struct {
    EMetaMatrix mm, row, col;
  } cases[] = {
      {MMPK, MMP, MMK},         {MMPR, MMP, MMR},      {MMPT, MMP, MMT},
      {MMKR, MMK, MMR},         {MMKT, MMK, MMT},      {MMRT, MMR, MMT},
      {MMO, MMO, MMO},          {MMALL, MMALL, MMALL}, {MMSQUARE, MMSQUARE, MMSQUARE},
      {MMNONE, MMNONE, MMNONE}, {MMROL, MMROL, MMROL},
  };
  for (const auto& c : cases) {
    // Started at a value that no row expects, so a split that leaves either one unset is caught.
    EMetaMatrix row = MMAX, col = MMAX;
    util::mapType(c.mm, row, col);
    EXPECT_EQ(row, c.row) << c.mm;
    EXPECT_EQ(col, c.col) << c.mm;
    // The join undoes the split.
    EXPECT_EQ(util::mapType(row, col), c.mm) << c.mm;
  }
  for (int bad : {9, 19, -1, 42}) {
    // A failed split must leave both outputs as they were.
    EMetaMatrix row = MME, col = MML;
    EXPECT_EQ(thrownMessage([&] { util::mapType(static_cast<EMetaMatrix>(bad), row, col); }),
              "mapType() - invalid type");
    EXPECT_EQ(row, MME);
    EXPECT_EQ(col, MML);
  }
}

TEST(MapType, Join) {
  // The pair is ordered: agent x knowledge joins to MMPK, as the split test shows, while knowledge
  // x agent below is refused.
  const struct {
    EMetaMatrix row, col, result;
  } cases[] = {
      {MMP, MMP, MMP},
      {MMT, MMP, MMT},
      {MMO, MMK, MMO},
      {MMAX, MMAX, MMAX},
  };
  for (const auto& c : cases) EXPECT_EQ(util::mapType(c.row, c.col), c.result);

  const struct {
    EMetaMatrix row, col;
    const char* message;
  } failures[] = {
      {MMP, MMO, "mapType() - could not map type = agent x organization"},
      {MMK, MMP, "mapType() - could not map type = knowledge x agent"},
      {MMR, MMK, "mapType() - could not map type = resource x knowledge"},
      {MMP, MMALL, "mapType() - cannot map type to a string"},
  };
  for (const auto& f : failures) EXPECT_EQ(thrownMessage([&] { util::mapType(f.row, f.col); }), f.message);
}

TEST(MapType, PureMetaMatrix) {
  EXPECT_TRUE(util::PureMetaMatrix(MMR));
  EXPECT_TRUE(util::PureMetaMatrix(MMALL));
  EXPECT_FALSE(util::PureMetaMatrix(MMRT));
  // Fails with the same message as the split of that number.
  EXPECT_EQ(thrownMessage([] { util::PureMetaMatrix(static_cast<EMetaMatrix>(9)); }), "mapType() - invalid type");
}

TEST(Util, Equals) {
  // Two nulls do not count as equal, but two empty texts do. The byte 0xE9 is negative where char
  // is signed, and must still match itself.
  const struct {
    const char *a, *b;
    bool equal;
  } cases[] = {
      {nullptr, nullptr, false}, {"x", nullptr, false},    {"", "", true},
      {"Role", "ROLE", true},    {"role", "roles", false}, {"\xe9", "\xe9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(util::equals(c.a, c.b), c.equal) << (c.a ? c.a : "null");
}

TEST(Util, NumberConversions) {
  const struct {
    const char* text;
    int n;
  } ints[] = {{"", 0}, {"abc", 0}, {"-", 0}, {"42abc", 42}, {"  -7", -7}, {"+3", 3}};
  for (const auto& c : ints) EXPECT_EQ(util::toInt(c.text), c.n) << c.text;

  EXPECT_EQ(util::toDouble("2.5e1x"), 25.0);
  EXPECT_EQ(util::toDouble(""), 0.0);
  EXPECT_EQ(util::toDouble("x"), 0.0);

  EXPECT_EQ(util::toString(-7), "-7");
  const struct {
    double d;
    // Four decimals, rounded: 0.00005 comes out as 0.0001.
    const char* text;
  } reals[] = {{2.5, "2.5000"}, {-0.25, "-0.2500"}, {0.0, "0.0000"}, {0.00005, "0.0001"}, {3, "3.0000"}};
  for (const auto& c : reals) EXPECT_EQ(util::toString(c.d), c.text);
  // All digits of the nearest double are printed, not zeros after the first.
  EXPECT_EQ(util::toString(1e30), "1000000000000000019884624838656.0000");
  // Texts of every length, across the formatting buffer's edge.
  for (double d : {1e57, 1e58, -1e58, 1e59, 1e60, 1e308, -std::numeric_limits<double>::max()}) {
    std::ostringstream expected;
    expected << std::fixed << std::setprecision(4) << d;
    EXPECT_EQ(util::toString(d), expected.str()) << d;
  }
}

TEST(Util, DecimalWeight) {
  // Values beyond the range of float stop at its largest value with their sign kept, and values
  // too small become 0. An exponent without digits is ignored, so "1e+" is 1. Hexadecimal, "nan"
  // and "inf" are not read as numbers: "0x10" ends after its 0.
  const float max = std::numeric_limits<float>::max();
  const struct {
    const char* text;
    float weight;
  } cases[] = {
      {"12.5", 12.5f},       {" -3", -3.0f},   {"+.5", 0.5f}, {"5.", 5.0f},        {"2.5e1x", 25.0f}, {"1e", 1.0f},
      {"1e+", 1.0f},         {"7E-1", 0.7f},   {"", 0.0f},    {"-", 0.0f},         {".", 0.0f},       {"abc", 0.0f},
      {"0x10", 0.0f},        {"nan", 0.0f},    {"inf", 0.0f}, {"-infinity", 0.0f}, {"1e39", max},     {"-1e999", -max},
      {"3.4028236e38", max}, {"1e-999", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(util::decimalWeight(c.text), c.weight) << c.text;
}

// The convention of a caller that adds context to a failure.
void rethrowWith(const std::string& message, void (*inner)()) {
  try {
    inner();
  } catch (kiv_exception& e) {
    // The old message has to be pushed before what(message) replaces it, or it would be lost.
    e.pushStack(e.what());
    e.what(message);
    throw e;
  }
}

void raise() { throw kiv_exception("inner() - bad value"); }
void middle() { rethrowWith("middle() - failed", raise); }

TEST(KivException, RewrappedTwiceCarriesItsStack) {
  try {
    // raise() throws the inner message, middle() pushes it and sets its own, and this call does
    // the same once more. The stack then lists the latest push first: middle, then inner.
    rethrowWith("outer() - failed", middle);
    FAIL() << "no exception";
  } catch (const kiv_exception& e) {
    // Throwing copies the exception too, so the copy has to carry message and stack alike.
    const kiv_exception copy(e);
    for (const kiv_exception* x : {&e, &copy}) {
      EXPECT_STREQ(x->what(), "outer() - failed");
      ASSERT_EQ(x->stack().size(), 2u);
      EXPECT_EQ(x->stack()[0], "middle() - failed");
      EXPECT_EQ(x->stack()[1], "inner() - bad value");
    }
  }
}

}  // namespace
