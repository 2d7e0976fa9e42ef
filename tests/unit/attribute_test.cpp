/*
 * Pins down how CAttributes adds, replaces, refuses, finds, removes, copies and prints named
 * values. Most checks compare the text that dump() gives for the whole list, so one comparison
 * covers names, values and order together. The tests of short lists start from the three entries
 * of sample(), while LongLists builds its own and repeats the same rules at several lengths.
 */
#include "attribute.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string dumped(const CAttributes& a) {
  std::ostringstream out;
  a.dump(out);
  return out.str();
}

CAttributes sample() {
  CAttributes a;
  a.add("label", CData("x"));
  a.add("n", CData(3));
  a.add("pair", CData(std::vector<int>{1, 2}));
  return a;
}

TEST(CAttributes, Add) {
  const struct {
    const char* label;
    const char* name;
    CData value;
    bool accepted;
    // The whole list as dump() prints it afterwards; vector elements run together, so {1, 2} reads
    // 12.
    const char* after;
  } cases[] = {
      {"new name appended", "w", CData(0.5), true, "label=x; n=3; pair=12; w=0.5"},
      {"same type and size replaced in place", "n", CData(4), true, "label=x; n=4; pair=12"},
      {"vector of the same size replaced", "pair", CData(std::vector<int>{5, 6}), true, "label=x; n=3; pair=56"},
      {"other type refused", "label", CData(1), false, "label=x; n=3; pair=12"},
      {"other size refused", "pair", CData(std::vector<int>{1, 2, 3}), false, "label=x; n=3; pair=12"},
      {"letter case makes another name", "N", CData(5), true, "label=x; n=3; pair=12; N=5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CAttributes a = sample();
    CAttributes::AttribIterator it = a.add(c.name, c.value);
    EXPECT_EQ(dumped(a), c.after);
    if (c.accepted) {
      // An accepted add returns the stored entry, a refused one end(); the assertion keeps the
      // next line from dereferencing end().
      ASSERT_NE(it, a.end());
      EXPECT_EQ(it->name(), c.name);
      EXPECT_EQ(it, a.find(c.name));
    } else {
      EXPECT_EQ(it, a.end());
    }
  }
}

TEST(CAttributes, FindAndRemove) {
  const CAttributes empty;
  EXPECT_EQ(empty.find("x"), empty.end());

  CAttributes a = sample();
  EXPECT_EQ(a.find("absent"), a.end());
  a.remove("absent");
  EXPECT_EQ(a.size(), 3);
  a.remove("n");
  EXPECT_EQ(dumped(a), "label=x; pair=12");

  // Names compare as C texts, up to the first zero byte.
  EXPECT_NE(a.find(std::string("label\0tail", 10)), a.end());
  // The explicit length 3 keeps the zero byte in the string; without it the text would already
  // stop at "a" and prove nothing.
  EXPECT_TRUE(CAttribute(std::string("a\0b", 3)) == CAttribute("a"));
  EXPECT_FALSE(CAttribute("a", CData(1)) == CAttribute("A", CData(1)));
}

TEST(CAttributes, CopiesAreDeep) {
  CAttributes source = sample();
  CAttributes copy = source;
  // Changes the value inside the copy's entry directly, so data shared between the lists would
  // show up as n=9 in source.
  copy.find("n")->data().set(9, 0);
  copy.add("extra", CData(1));
  EXPECT_EQ(dumped(source), "label=x; n=3; pair=12");
  EXPECT_EQ(dumped(copy), "label=x; n=9; pair=12; extra=1");
}

// Lists long enough to be looked up by an index behave as short ones:
// order, replacing in place, refusals, C-text names, removing and copies.
TEST(CAttributes, LongLists) {
  for (const int n : {8, 9, 30}) {
    SCOPED_TRACE(n);
    CAttributes a;
    std::string expected;
    for (int i = 0; i < n; ++i) {
      const std::string name = "k" + std::to_string(i);
      const CAttributes::AttribIterator added = a.add(name, CData(i));
      // Looking up right after each add checks find() at every length from 1 to n.
      ASSERT_EQ(added, a.find(name));
      expected += (i ? "; " : "") + name + "=" + std::to_string(i);
    }
    EXPECT_EQ(a.size(), n);
    EXPECT_EQ(dumped(a), expected);

    // Held across the replacement and the removals below: taking out k0 must leave iterators to
    // other entries valid.
    CAttributes::AttribIterator last = a.find("k" + std::to_string(n - 1));
    // The four bytes k0, zero, x name the entry k0, so the first value is replaced and the size
    // stays n.
    const CAttributes::AttribIterator replaced = a.add(std::string("k0\0x", 4), CData(7));
    EXPECT_EQ(replaced, a.begin());
    EXPECT_EQ(a.begin()->data().toString(0), "7");
    EXPECT_EQ(a.add("k1", CData("text")), a.end());
    EXPECT_EQ(a.find("K1"), a.end());
    EXPECT_EQ(a.size(), n);

    // Taken before k0 goes and new arrives, so the copy must still have the one and lack the
    // other.
    CAttributes copy = a;
    a.remove("k0");
    a.remove("absent");
    EXPECT_EQ(a.size(), n - 1);
    EXPECT_EQ(a.find("k0"), a.end());
    EXPECT_EQ(a.find("k" + std::to_string(n - 1)), last);
    ASSERT_NE(a.add("new", CData(1)), a.end());
    EXPECT_EQ(dumped(a).substr(dumped(a).size() - 5), "new=1");

    EXPECT_EQ(copy.size(), n);
    EXPECT_NE(copy.find("k0"), copy.end());
    EXPECT_EQ(copy.find("new"), copy.end());
    copy.clear();
    EXPECT_EQ(copy.size(), 0);
    // k5 was in the copy at each of the lengths tried, so a lookup that outlived clear() would
    // still find it.
    EXPECT_EQ(copy.find("k5"), copy.end());
  }
}

// dump, dumpCSV and dumpCSVHeader, "|" between them.
std::string allDumps(const CAttributes& a) {
  std::ostringstream dump, csv, header;
  a.dump(dump);
  a.dumpCSV(csv);
  a.dumpCSVHeader(header);
  return dump.str() + "|" + csv.str() + "|" + header.str();
}

TEST(CAttributes, TextOutput) {
  CAttributes a;
  a.add("weight", CData(2.5));
  a.add("label", CData("x"));
  a.add("none", CData());
  // dump() puts separators only between entries, dumpCSVHeader() also after the last name, and
  // both CSV forms end in CRLF even for an empty list.
  EXPECT_EQ(allDumps(a), "weight=2.5; label=x; none=|weight=2.5,label=x,none=\r\n|weight, label, none, \r\n");
  EXPECT_EQ(allDumps(CAttributes()), "|\r\n|\r\n");

  std::ostringstream floats;
  CAttribute("f", CData(CData::FLOAT, 2)).dump(floats);
  EXPECT_EQ(floats.str(), "f=");
}

}  // namespace
