/*
 * Exercises CNodeSet and CNode on their own, without a network or binder: construction, equality,
 * appending with lookup, and copying. Each test builds its own values, so their order does not
 * matter.
 */
#include "nodeset.h"

#include <gtest/gtest.h>

#include <string>

#include "expect_throw.h"

using namespace kiv;

namespace {

TEST(CNodeSet, Construction) {
  const CNodeSet ns(CNodeSet::ID(MMP, "Agent"), 3);
  EXPECT_EQ(ns.size(), 3);
  EXPECT_EQ(ns.type(), MMP);
  EXPECT_EQ(ns.name(), "Agent");
  EXPECT_EQ(ns.strType(), "agent");
  for (const CNode& n : ns) {
    EXPECT_EQ(n.id(), "");
    EXPECT_EQ(n.title(), "");
    EXPECT_EQ(n.attributes().size(), 0);
  }
  EXPECT_EQ(CNodeSet(CNodeSet::ID(MMNONE)).strType(), "none");
  // Building a set of this class succeeds; the exception comes from strType(), when the class has
  // to be turned into a word.
  EXPECT_EQ(thrownMessage([] { CNodeSet(CNodeSet::ID(MMPK)).strType(); }), "mapType() - cannot map type to a string");
  EXPECT_EQ(thrownMessage([] { CNodeSet(CNodeSet::ID(MMP), -1); }), "CNodeSet() - negative size = -1");
}

TEST(CNodeSet, IdentityIsTheClass) {
  const CNodeSet x{CNodeSet::ID(MMP, "x")};
  const CNodeSet y(CNodeSet::ID(MMP, "y"), 2);
  const CNodeSet k{CNodeSet::ID(MMK, "x")};
  const CNodeSet::ID key(MMP);
  // Equality looks at the class alone. The sets differ in name and size and are still equal, while
  // x and k share a name and are not.
  EXPECT_TRUE(x == y);
  EXPECT_TRUE(x == key);  // an identity converts to an empty set
  EXPECT_TRUE(y == key);
  EXPECT_FALSE(k == x);
  EXPECT_FALSE(k == key);
  EXPECT_TRUE(x.id() == CNodeSet::ID(MMP, "other"));
}

TEST(CNodeSet, AppendAndNodeIndex) {
  CNodeSet ns{CNodeSet::ID(MMT)};
  EXPECT_EQ(ns.nodeIndex(""), -1);

  CNode n("t1");
  n.title() = "Task one";
  n.attributes().add("a", CData(1));
  CNodeSet::iterator it = ns.append(n);
  EXPECT_EQ(ns.size(), 1);
  EXPECT_EQ(it->id(), "t1");
  EXPECT_EQ(it->title(), "Task one");
  EXPECT_EQ(it->attributes().size(), 1);

  ns.append(CNode("t2"));
  ns.append(CNode("t1"));
  // "t1" was appended at 0 and again at 2, and the lookup returns the first. Case and trailing
  // spaces count.
  const struct {
    const char* id;
    int index;
  } cases[] = {{"t1", 0}, {"t2", 1}, {"T1", -1}, {"t1 ", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(ns.nodeIndex(c.id), c.index) << c.id;
}

TEST(CNode, CopiesAndSetID) {
  CNode source("a");
  source.title() = "t";
  source.attributes().add("x", CData(1));
  CNode copy = source;
  // The copy owns its attributes, so the source still has one.
  copy.attributes().add("y", CData(2));
  EXPECT_EQ(source.attributes().size(), 1);

  copy.setID("b");
  EXPECT_EQ(copy.id(), "b");
  EXPECT_EQ(copy.title(), "t");
  EXPECT_EQ(copy.attributes().size(), 2);
}

}  // namespace
