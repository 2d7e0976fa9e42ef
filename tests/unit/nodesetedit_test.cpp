/*
 * Checks how a CNodeSet changes when nodes are appended, inserted and removed, and what its three
 * text listings print. Sets are built from a string of letters by makeSet() and turned back into
 * one by ids(), so an edit reads as "ABCD" becoming "BD". Refused edits must throw a fixed message
 * and leave the set as it was.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "expect_throw.h"
#include "nodeset.h"

using namespace kiv;

namespace {

// A set of nodes named by the letters of ids, each with title and
// attribute derived from its name, so that moved nodes can be recognised.
CNodeSet makeSet(const std::string& ids) {
  CNodeSet ns{CNodeSet::ID(MMP, "Agent")};
  for (char c : ids) {
    CNode n(std::string(1, c));
    n.title() = "t" + n.id();
    n.attributes().add("a", CData(n.id()));
    ns.append(n);
  }
  return ns;
}

// The identifiers in order, "." for an empty node; checks that every
// named node kept its title and attribute.
std::string ids(const CNodeSet& ns) {
  std::string s;
  for (const CNode& n : ns) {
    // A node without an id must be entirely blank, so an edit that leaves an old title or
    // attribute in a new gap is caught.
    if (n.id().empty()) {
      EXPECT_EQ(n.title(), "");
      EXPECT_EQ(n.attributes().size(), 0);
      s += ".";
      continue;
    }
    EXPECT_EQ(n.title(), "t" + n.id());
    std::string a;
    EXPECT_EQ(n.attributes().size(), 1);
    // The guard keeps begin() from being dereferenced when the check above has already failed.
    if (n.attributes().size() == 1) n.attributes().begin()->data().get(a, 0);
    EXPECT_EQ(a, n.id());
    s += n.id();
  }
  return s;
}

TEST(CNodeSetEdit, AppendAndInsert) {
  CNodeSet ns = makeSet("AB");
  ns.append(index_type(3));
  EXPECT_EQ(ids(ns), "AB...");
  ns.append(index_type(0));
  EXPECT_EQ(ns.size(), 5);

  // Positions refer to the set before the edit, and each one places an empty node in front of the
  // node there: {0, 2} puts gaps before A and C. Repeats add several gaps, and a position past the
  // end, such as 7, adds one at the end.
  const struct {
    NodeVec indices;
    const char* result;
  } cases[] = {
      {{0, 2}, ".AB.C"}, {{1, 1}, "A..BC"}, {{3}, "ABC."}, {{}, "ABC"}, {{0, 0, 7}, "..ABC."},
  };
  for (const auto& c : cases) {
    CNodeSet s = makeSet("ABC");
    s.insert(c.indices);
    EXPECT_EQ(ids(s), c.result);
  }
}

TEST(CNodeSetEdit, Remove) {
  // Positions again mean the original ones. Removing {0, 2} one after the other without adjustment
  // would take A and then D, leaving "BC" instead of "BD".
  const struct {
    NodeVec indices;
    const char* result;
  } cases[] = {{{0, 2}, "BD"}, {{}, "ABCD"}, {{0, 1, 2, 3}, ""}, {{3}, "ABC"}};
  for (const auto& c : cases) {
    CNodeSet s = makeSet("ABCD");
    s.remove(c.indices);
    EXPECT_EQ(ids(s), c.result);
  }
  CNodeSet s = makeSet("ABC");
  s.remove(1);
  EXPECT_EQ(ids(s), "AC");
}

TEST(CNodeSetEdit, RefusesInputOutsideThePreconditions) {
  CNodeSet s = makeSet("ABC");
  // The set already has 3 nodes, so 32765 more make 32768, one above the limit. 65536 + 16960 cut
  // to 16 bits would be 16960 and seem to fit. Insert accepts equal neighbours, but remove demands
  // strictly rising positions.
  const struct {
    std::function<void()> edit;
    const char* msg;
  } cases[] = {
      {[&] { s.append(index_type(-1)); }, "CNodeSet::append() - negative count = -1"},
      {[&] { s.append(index_type(32765)); }, "CNodeSet::append() - more than 32767 nodes"},
      {[&] { s.append(32768); }, "CNodeSet::append() - more than 32767 nodes"},
      {[&] { s.append(65536 + 16960); }, "CNodeSet::append() - more than 32767 nodes"},
      {[&] { s.insert({-1}); }, "CNodeSet::insert() - invalid index list"},
      {[&] {
         s.insert({2, 1});
       },
       "CNodeSet::insert() - invalid index list"},
      {[&] { s.insert(NodeVec(32765, 0)); }, "CNodeSet::insert() - more than 32767 nodes"},
      {[&] {
         s.remove(NodeVec{1, 1});
       },
       "CNodeSet::remove() - invalid index list"},
      {[&] {
         s.remove(NodeVec{2, 0});
       },
       "CNodeSet::remove() - invalid index list"},
      {[&] { s.remove(NodeVec{3}); }, "CNodeSet::remove() - invalid index list"},
      {[&] { s.remove(NodeVec{-1}); }, "CNodeSet::remove() - invalid index list"},
      {[&] { s.remove(3); }, "CNodeSet::remove() - index out of range = 3"},
      {[&] { s.remove(-1); }, "CNodeSet::remove() - index out of range = -1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(thrownMessage(c.edit), c.msg);
    // The cases share one set, so this check also makes sure that the next case starts from "ABC".
    EXPECT_EQ(ids(s), "ABC") << c.msg;
  }
  // 3 + 32764 is exactly 32767, the largest size accepted.
  s.append(index_type(32764));
  EXPECT_EQ(s.size(), 32767);
}

CNodeSet dumpSet(const std::string& title) {
  CNodeSet ns{CNodeSet::ID(MMP, "Agent")};
  CNode n("a1");
  n.title() = title;
  n.attributes().add("x", CData(1));
  ns.append(n);
  return ns;
}

TEST(CNodeSetDump, Listings) {
  // An empty title is left out of dump(), and the other two listings print neither title nor id.
  const struct {
    void (CNodeSet::*dump)(std::ostream&) const;
    const char* title;
    const char* text;
  } cases[] = {
      {&CNodeSet::dump, "t", "Id   : agent\nSize : 1\nNodes:\n   1: id=a1, title=t x=1\n"},
      {&CNodeSet::dump, "", "Id   : agent\nSize : 1\nNodes:\n   1: id=a1 x=1\n"},
      {&CNodeSet::dumpDL, "t", "Id   : agent\nSize : 1\nNodes: \n\t1: x=1\n"},
      {&CNodeSet::dumpCSV, "t", "NodesetID, agent\r\nx, \r\nx=1\r\n\r\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    (dumpSet(c.title).*c.dump)(out);
    EXPECT_EQ(out.str(), c.text);
  }

  // Each row names its own attributes; the header comes from the first node.
  CNodeSet ns = dumpSet("");
  CNode other("a2");
  other.attributes().add("y", CData(std::string("v")));
  ns.append(other);
  std::ostringstream csv;
  ns.dumpCSV(csv);
  EXPECT_EQ(csv.str(), "NodesetID, agent\r\nx, \r\nx=1\r\ny=v\r\n\r\n");

  std::ostringstream empty;
  // Without a first node the header line is empty, but it is still written.
  CNodeSet(CNodeSet::ID(MMT)).dumpCSV(empty);
  EXPECT_EQ(empty.str(), "NodesetID, task\r\n\r\n\r\n");
}

TEST(CNodeSetDump, ClassWithoutAWordEndsAfterTheFirstLabel) {
  const CNodeSet ns(CNodeSet::ID(MMPK), 1);
  const struct {
    void (CNodeSet::*dump)(std::ostream&) const;
    const char* written;
  } cases[] = {{&CNodeSet::dump, "Id   : "}, {&CNodeSet::dumpDL, "Id   : "}, {&CNodeSet::dumpCSV, "NodesetID, "}};
  for (const auto& c : cases) {
    std::ostringstream out;
    // The label is written before the class is mapped to its word, so it stays in the stream when
    // the exception leaves the listing.
    EXPECT_EQ(thrownMessage([&] { (ns.*c.dump)(out); }), "mapType() - cannot map type to a string");
    EXPECT_EQ(out.str(), c.written);
  }
}

}  // namespace
