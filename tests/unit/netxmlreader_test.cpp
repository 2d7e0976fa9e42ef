/*
 * Feeds small XML texts to the CTorvex binder and checks what ends up in a CNetwork, or which
 * chain of messages is thrown. A text goes through parsed() into a TiXmlDocument, the binder
 * copies it with set() or append(), and get() or getNext() fills the network. The helpers
 * entries() and attributesOf() then flatten a graph or a node to one string, so a whole result is
 * compared at once. The last tests start from a network built in code, write it with one binder
 * and read it back with another, the second time through a file on disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files.h"
#include "netxml2.h"
#include "netxmltest.h"
#include "scratchdir.h"
#include "torvexdoc.h"
#include "torvexfileread.h"
#include "torvexprinter.h"

using testsupport::torvexDocument;

using testsupport::CScratchDir;

using namespace kiv;

namespace {

// A text that doesn't parse is recorded as a test failure, but the function still returns the
// document, so the calling test goes on and may fail a second time further down.
TiXmlDocument parsed(const std::string& text) {
  TiXmlDocument doc;
  std::string error;
  EXPECT_TRUE(loadTorvexText(text, doc, error)) << error << "\n" << text;
  return doc;
}

// Exceptions from set() and get() pass through, which lets a test wrap the call in failureOf().
// The network isn't cleared here, so a test that passes the same one twice also checks what get()
// does with old content.
void read(const std::string& text, CNetwork& net) {
  CTorvex binder;
  binder.set(parsed(text));
  binder.get(net);
}

// Every entry of a graph as "row,col=value[attr=value...] ".
std::string entries(const CGraph& g) {
  // Only stored edges are listed, row by row. An edge of value zero therefore shows as
  // "0,1=0.0000", while a missing edge leaves no trace in the string.
  std::string s;
  for (index_type r = 0; r < g.rows(); ++r) {
    for (CGraph::const_iterator it = g.beginEdges(r); it != g.endEdges(r); ++it) {
      s += util::toString(r) + "," + util::toString(it->alter()) + "=" + util::toString(double(float(it->data())));
      for (const CAttribute& a : it->data().attr()) s += "[" + a.name() + "=" + a.data().toString(0) + "]";
      s += " ";
    }
  }
  return s;
}

// A node's attributes as "name:type:first value ".
std::string attributesOf(const CNode& node) {
  // Only the value at index 0 is shown, so further values of a list attribute go unnoticed by this
  // comparison. The type appears as its number.
  std::string s;
  for (const CAttribute& a : node.attributes())
    s += a.name() + ":" + util::toString(int(a.data().type())) + ":" + a.data().toString(0) + " ";
  return s;
}

// The position in the set is the graph index: a1, a2 and a3 are rows or columns 0, 1 and 2, and k1
// and k2 below are 0 and 1. The expected edge strings depend on this order.
const std::string kAgents = "<nodeset type='agent' id='Agent'><node id='a1'/><node id='a2'/><node id='a3'/></nodeset>";
const std::string kKnowledge = "<nodeset type='knowledge' id='K'><node id='k1'/><node id='k2'/></nodeset>";
const std::string kMessage = "get(NetType) - could not parse internal document's ";

TEST(TorvexReader, Failures) {
  // These strings are the outer messages, and the cases list the outermost first. A fault inside
  // an edge thus gives three entries: the graph message, this one, and the innermost cause.
  const std::string edges = "getGraph() - failed to get edges for graph 'g'";
  const std::string graph = kMessage + "graph";
  const std::string nodeset = kMessage + "nodeset";
  // The cases separate a missing attribute from an empty or unknown one. A graph without
  // sourceType is taken as type 'none' and fails only when its node set is looked up, whereas
  // 'people' already fails in mapType(). A node set needs an id, but id='' passes, so those cases
  // fail later, at a node or property. An element that follows a node set is read as a node set
  // whatever its tag, which is why <other> fails with type 'none'.
  const struct {
    std::string text;
    std::vector<std::string> failure;
  } cases[] = {
      {"<Vellomark><MetaMatrix/></Vellomark>", {"get(NetType) - internal XML document does not contain <nodes>"}},
      {"<MetaMatrix><networks/></MetaMatrix>", {"get(NetType) - internal XML document does not contain <nodes>"}},
      {torvexDocument("<nodeset id='x'/>"), {nodeset, "getNodeset() - could not map type 'none'"}},
      {torvexDocument("<nodeset type='NONE' id='x'/>"), {nodeset, "getNodeset() - could not map type 'none'"}},
      {torvexDocument(kAgents + "<other id='x'/>"), {nodeset, "getNodeset() - could not map type 'none'"}},
      {torvexDocument("<nodeset type='Skill' id='x'/>"), {nodeset, "mapType() - could not map type = Skill"}},
      {torvexDocument("<nodeset type='agent'/>"), {nodeset, "getNodeset() - <nodeset> has no 'id' attribute"}},
      {torvexDocument("<nodeset type='agent' id=''><node/></nodeset>"),
       {nodeset, "getNodeset() - XML <node> does not have an 'id' attribute"}},
      {torvexDocument("<nodeset type='agent' id=''><node id='a'><properties><property "
                      "type='string'/></properties></node></nodeset>"),
       {nodeset, "getNodeset() - XML <property> does not have 'name' attribute"}},
      {torvexDocument(
           "<nodeset type='agent' id=''><node id='a'><properties><property name='p'/></properties></node></nodeset>"),
       {nodeset, "getNodeset() - XML <property> does not have 'type' attribute"}},
      {torvexDocument("<nodeset type='agent' id=''><node id='a'><properties><property name='p' type='double'/>"
                      "<property name='p' type='string'/></properties></node></nodeset>"),
       {nodeset, "getProperties() - could not add attribute 'p' to attributes"}},
      {torvexDocument(
           kAgents +
           "<nodeset type='AGENT' id='again'><node id='x'/><node id='y'/><node id='z'/><node id='w'/></nodeset>"),
       {nodeset, "getNodeset() - <nodeset> of type 'agent' has 4 nodes, more than the 3 of the nodeset read before"}},
      {torvexDocument(kAgents, "<graph sourceType='agent' targetType='agent'/>"),
       {graph, "getGraphId() - <graph> has NULL 'id'"}},
      {torvexDocument(kAgents, "<graph id='g' sourceType='people' targetType='agent'/>"),
       {graph, "getGraphId() - could not parse source or target type for graph none x none : g",
        "mapType() - could not map type = people"}},
      {torvexDocument(kAgents, "<graph id='' sourceType='agent' targetType='animal'/>"),
       {graph, "getGraphId() - could not parse source or target type for graph agent x none",
        "mapType() - could not map type = animal"}},
      {torvexDocument(kAgents, "<graph id='g' targetType='agent'/>"),
       {graph, "getGraph() - nodeset 'none' does not exist in the network"}},
      {torvexDocument(kAgents, "<graph id='g' sourceType='agent' targetType='task'/>"),
       {graph, "getGraph() - nodeset 'task' does not exist in the network"}},
      {torvexDocument("<nodeset type='agent' id=''><node id='a'/><node id=''/></nodeset>",
                      "<graph id='g' sourceType='agent' targetType='agent'/>"),
       {graph, "getGraph() - node 1 in network nodeset 'agent' has no 'id' attribute"}},
      {torvexDocument(kAgents,
                      "<graph id='g' sourceType='agent' targetType='agent'><edge target='a1' type='double'/></graph>"),
       {graph, edges, "getGraphEdges() - an XML edge does not have a 'source' attribute"}},
      {torvexDocument(kAgents,
                      "<graph id='g' sourceType='agent' targetType='agent'><edge source='a1' type='double'/></graph>"),
       {graph, edges, "getGraphEdges() - an XML edge does not have an 'alter' attribute"}},
      {torvexDocument(
           kAgents + kKnowledge,
           "<graph id='g' sourceType='agent' targetType='knowledge'><edge source='k1' target='k2' type='d'/></graph>"),
       {graph, edges, "getGraphEdges() - XML edge (k1,k2) has invalid 'source' node"}},
      {torvexDocument(
           kAgents + kKnowledge,
           "<graph id='g' sourceType='agent' targetType='knowledge'><edge source='a1' target='a2' type='d'/></graph>"),
       {graph, edges, "getGraphEdges() - XML edge (a1,a2) has invalid 'target' node"}},
      {torvexDocument(
           kAgents,
           "<graph id='g' sourceType='agent' targetType='agent'><edge source='a1' target='a2' value='1'/></graph>"),
       {graph, edges, "getGraphEdges() - XML edge (a1,a2) has invalid 'type'"}},
      {torvexDocument(kAgents,
                      "<graph id='g' sourceType='agent' targetType='agent'><edge source='a1' target='a2' type='d'>"
                      "<properties><property type='string'/></properties></edge></graph>"),
       {graph, edges, "getNodeset() - XML <property> does not have 'name' attribute"}},
  };
  // The full vector is compared, so an additional, missing or reordered message fails the case. A
  // text that is read without an exception fails too, because failureOf() then returns its own
  // placeholder string.
  for (const auto& c : cases) {
    CNetwork net;
    EXPECT_EQ(failureOf([&] { read(c.text, net); }), c.failure) << c.text;
  }
}

TEST(TorvexReader, DocumentWithoutMetaMatrix) {
  CTorvex binder;
  CNetwork net;
  // Nothing has been set yet, so the binder's own document is still without a MetaMatrix.
  EXPECT_EQ(failureOf([&] { binder.get(net); }),
            std::vector<std::string>{"get(NetType) - internal XML document does not contain <MetaMatrix>"});
  // MetaMatrix is accepted as the root or as a direct child of the root. In the second text it
  // lies one level deeper and isn't found.
  const std::string texts[] = {"<Vellomark/>", "<Vellomark><a><MetaMatrix/></a></Vellomark>"};
  for (const std::string& text : texts)
    EXPECT_EQ(failureOf([&] { binder.set(parsed(text)); }),
              std::vector<std::string>{"set() - could not append the document"});
  // The binder is handed its own document, which still holds no MetaMatrix, so it is refused like
  // the texts above.
  EXPECT_EQ(failureOf([&] { binder.set(binder.get()); }),
            std::vector<std::string>{"set() - could not append the document"});
  // The refused set() calls left nothing behind: get() fails exactly as it did before them.
  EXPECT_EQ(failureOf([&] { binder.get(net); }),
            std::vector<std::string>{"get(NetType) - internal XML document does not contain <MetaMatrix>"});
}

// A node set too large for a graph's index range is read; a graph over it
// is refused by the network's dimension check.
TEST(TorvexReader, NodeSetBeyondIndexRange) {
  std::string nodes = "<nodeset type='agent' id=''>";
  // 40000 lies above 32767, the largest signed 16-bit number.
  for (int i = 0; i < 40000; ++i) nodes += "<node id='n" + util::toString(i) + "'/>";
  nodes += "</nodeset>";
  CNetwork net;
  read(torvexDocument(nodes), net);
  EXPECT_EQ(net.nodeSets()[0].size(), 40000);
  // The message must show 40000 itself; narrowed to a signed 16-bit number it would read -25536.
  // The parentheses around the expected vector keep the macro from splitting its braced list at
  // the comma.
  EXPECT_EQ(
      failureOf([&] { read(torvexDocument(nodes, "<graph id='g' sourceType='agent' targetType='agent'/>"), net); }),
      (std::vector<std::string>{kMessage + "graph",
                                "Could not add graph agent x agent : g because it has invalid row dimension = 40000"}));
}

TEST(TorvexReader, NodesAndProperties) {
  CNetwork net;
  // <ignored/> stands before the first node set and is skipped, but <anything id='a2'/> inside the
  // set counts as a node. The second set of type agent has one node against three, which is
  // allowed since it isn't larger than the first.
  read(torvexDocument("<!-- comment --><ignored/><nodeset type='Agent' id=''>"
                      "<node id='a1' title='t'><properties><property name='n' type='double' value='2.5'/>"
                      "<property name='f' type='float'/><property name='s' type='string'/>"
                      "<property name='n' type='double' value='7'/><property name='o' type='String' value='x'/>"
                      "</properties><properties><property name='late' type='string' value='x'/></properties></node>"
                      "<anything id='a2'/><node id='a1' title=''/></nodeset>"
                      "<nodeset type='agent' id='again'><node id='b1' title='u'/></nodeset>"
                      "<nodeset type='task' id='T'/>"),
       net);
  // The two agent sets share one entry and the task set is the other, even though it has no nodes.
  ASSERT_EQ(net.nodeSets().size(), 2u);
  const CNodeSet& agents = net.nodeSets()[0];
  EXPECT_EQ(agents.name(), "");
  ASSERT_EQ(agents.size(), 3);
  // The second agent set is laid over the first by position. Node 0 turns from a1/t into b1/u and
  // loses its attributes, while the set keeps its first name and its size of three.
  EXPECT_EQ(agents.node(0).id() + "/" + agents.node(0).title(), "b1/u");
  EXPECT_EQ(agents.node(0).attributes().size(), 0);
  EXPECT_EQ(agents.node(1).id() + "/" + agents.node(1).title(), "a2/");
  // Two nodes had the id a1 in the first set; the later one stays at its own position, so repeated
  // ids aren't merged.
  EXPECT_EQ(agents.node(2).id(), "a1");
  EXPECT_EQ(net.nodeSets()[1].name(), "T");
  EXPECT_EQ(net.nodeSets()[1].size(), 0);

  read(torvexDocument("<nodeset type='agent' id=''><node id='a1' title='t'><properties>"
                      "<property name='n' type='double' value='2.5'/><property name='f' type='float'/>"
                      "<property name='s' type='string'/><property name='n' type='double' value=' 7x'/>"
                      "<property name='o' type='String' value='x'/></properties>"
                      "<properties><property name='late' type='string' value='x'/></properties></node></nodeset>"),
       net);
  // The second n replaces the value 2.5 but keeps the first place in the order, and " 7x" is read
  // as 7. A repeated name is refused only when its type differs, as in the Failures test. A
  // missing value gives 0 or an empty string, the type word is case-sensitive, so 'String' gives
  // type -1 and no text, and the second <properties> element isn't read.
  EXPECT_EQ(attributesOf(net.nodeSets()[0].node(0)), "n:3:7.0000 f:3:0.0000 s:4: o:-1: ");
}

TEST(TorvexReader, EdgesDirectedAndUndirected) {
  const std::string unimodal = "sourceType='agent' targetType='agent'";
  // The edges cover a property, a missing value, which counts as 1, a value that isn't a number,
  // which counts as 0, and one too large for a float. <note/> is skipped, although it has none of
  // the attributes an edge must have.
  const std::string edges =
      "<edge source='a1' target='a2' type='double' value='0.5'><properties>"
      "<property name='edgeType' type='string' value='knows'/></properties></edge>"
      "<edge source='a3' target='a3' type='x'/><note/>"
      "<edge source='a2' target='a1' type='double' value='abc'/>"
      "<edge source='a3' target='a1' type='double' value='1e300'/>";
  // A graph is directed if isDirected is absent or exactly 'true'; 'TRUE' and '' both make it
  // undirected. An undirected edge fills both cells and the last one read wins: a1-a2 first puts
  // 0.5 into 0,1 and 1,0, then a2-a1 with 'abc' overwrites both with 0 and drops the edgeType
  // property. Between two different node classes nothing is mirrored, so the last case has the
  // single entry 1,0 despite 'false'.
  const struct {
    std::string graph;
    std::string entries;
  } cases[] = {
      {"<graph id='g' " + unimodal + ">" + edges + "</graph>",
       "0,1=0.5000[edgeType=knows] 1,0=0.0000 2,0=340282346638528859811704183484516925440.0000 2,2=1.0000 "},
      {"<graph id='g' isDirected='true' " + unimodal + ">" + edges + "</graph>",
       "0,1=0.5000[edgeType=knows] 1,0=0.0000 2,0=340282346638528859811704183484516925440.0000 2,2=1.0000 "},
      {"<graph id='g' isDirected='TRUE' " + unimodal + ">" + edges + "</graph>",
       "0,1=0.0000 0,2=340282346638528859811704183484516925440.0000 1,0=0.0000 "
       "2,0=340282346638528859811704183484516925440.0000 2,2=1.0000 "},
      {"<graph id='g' isDirected='' " + unimodal + ">" + edges + "</graph>",
       "0,1=0.0000 0,2=340282346638528859811704183484516925440.0000 1,0=0.0000 "
       "2,0=340282346638528859811704183484516925440.0000 2,2=1.0000 "},
      {"<graph id='g' isDirected='false' sourceType='agent' targetType='knowledge'>"
       "<edge source='a2' target='k1' type='d' value='-3'/></graph>",
       "1,0=-3.0000 "},
  };
  for (const auto& c : cases) {
    CNetwork net;
    read(torvexDocument(kAgents + kKnowledge, c.graph), net);
    // The count is asserted first because the next line reads graph 0.
    ASSERT_EQ(net.graphs().size(), 1u) << c.graph;
    EXPECT_EQ(entries(net.graphs()[0]), c.entries) << c.graph;
  }
}

// Only the decimal form is a number; beyond the float range a value is the
// largest finite float of its sign, so it writes back as a number.
TEST(TorvexReader, EdgeValuesAreDecimalNumbers) {
  // The C function strtod would take 0x10 as 16 and would accept nan and -infinity, so these cases
  // fail if the reader relies on it alone. An unreadable value still leaves an edge, with value 0.
  // Leading blanks and trailing letters are tolerated: " 2.5e1x" gives 25.
  const struct {
    const char* value;
    const char* entry;
  } cases[] = {
      {"0x10", "0,1=0.0000 "},
      {"nan", "0,1=0.0000 "},
      {"-infinity", "0,1=0.0000 "},
      {" 2.5e1x", "0,1=25.0000 "},
      {"1e39", "0,1=340282346638528859811704183484516925440.0000 "},
      {"-1e39", "0,1=-340282346638528859811704183484516925440.0000 "},
  };
  for (const auto& c : cases) {
    CNetwork net;
    read(torvexDocument(kAgents, std::string("<graph id='g' sourceType='agent' targetType='agent'>"
                                             "<edge source='a1' target='a2' type='double' value='") +
                                     c.value + "'/></graph>"),
         net);
    EXPECT_EQ(entries(net.graphs()[0]), c.entry) << c.value;
  }
}

TEST(TorvexReader, GraphsFollowTheNetwork) {
  CNetwork net;
  // The task set is empty, so the graph over it is left out before its edges are looked at;
  // otherwise the unknown target 'x' would raise an exception.
  read(torvexDocument(
           kAgents + "<nodeset type='task' id='T'/>",
           "<graph id='' sourceType='agent' targetType='task'><edge source='a1' target='x' type='d'/></graph>"
           "<graph id='first' sourceType='agent' targetType='agent'><edge source='a1' target='a1' type='d'/></graph>"
           "<graph id='' sourceType='agent' targetType='agent'><edge source='a2' target='a2' type='d'/></graph>"
           "<graph id='other' sourceType='agent' targetType='agent'/>"),
       net);
  // Four graphs are given and two remain. The unnamed agent x agent graph takes the place of
  // 'first', edges included, so 0,0 is gone and only 1,1 is left. 'other' has a name of its own
  // and is added beside it.
  ASSERT_EQ(net.graphs().size(), 2u);
  EXPECT_EQ(net.graphs()[0].id().toString(), "agent x agent");
  EXPECT_EQ(entries(net.graphs()[0]), "1,1=1.0000 ");
  EXPECT_EQ(net.graphs()[1].name(), "other");

  // The plain binder reads no edge properties.
  CNetXmlT<CNetwork> plain;
  // The property has no name, which makes CTorvex throw. Reading it without an exception shows
  // that this binder doesn't even look at it.
  plain.set(
      parsed(torvexDocument(kAgents,
                            "<graph id='g' sourceType='agent' targetType='agent'><edge source='a1' target='a2' "
                            "type='d'><properties><property name='p' type='string'/></properties></edge></graph>")));
  plain.get(net);
  EXPECT_EQ(entries(net.graphs()[0]), "0,1=1.0000 ");
}

TEST(TorvexReader, MetaMatricesOneAfterAnother) {
  CTorvex binder;
  binder.set(parsed("<Root><MetaMatrix><nodes>" + kAgents +
                    "</nodes></MetaMatrix><skip/>"
                    "<MetaMatrix><nodes>" +
                    kKnowledge + "</nodes></MetaMatrix></Root>"));
  CNetwork net;
  // The returned element marks the matrix just read and is the starting point for getNext().
  const TiXmlElement* mm = binder.get(net);
  ASSERT_NE(mm, nullptr);
  EXPECT_EQ(net.nodeSets()[0].strType(), "agent");
  mm = binder.getNext(mm, net);
  ASSERT_NE(mm, nullptr);
  // A size of 1 shows that the agent set of the previous matrix was removed before this one was
  // read.
  ASSERT_EQ(net.nodeSets().size(), 1u);
  EXPECT_EQ(net.nodeSets()[0].strType(), "knowledge");
  // <skip/> was passed over between the matrices. At the end getNext() returns null and leaves the
  // network empty, not with the content of the last matrix.
  EXPECT_EQ(binder.getNext(mm, net), nullptr);
  EXPECT_TRUE(net.nodeSets().empty());

  // append adds to what set copied.
  EXPECT_NE(binder.append(parsed(torvexDocument(kAgents))), nullptr);
  // Unlike set(), append() reports a document without a MetaMatrix by returning null instead of
  // throwing.
  EXPECT_EQ(binder.append(parsed("<a/>")), nullptr);
  // The calls run from the inside out: the agent matrix, the knowledge matrix, then the appended
  // one, whose set is named Agent.
  mm = binder.getNext(binder.getNext(binder.get(net), net), net);
  ASSERT_NE(mm, nullptr);
  EXPECT_EQ(net.nodeSets()[0].name(), "Agent");
}

// Everything the writer writes comes back, numbers rounded to four decimals.
TEST(TorvexReader, ReadsWhatTheWriterWrote) {
  CNetwork net;
  // The set is left unnamed on purpose of the check below: it comes back named after its class,
  // "agent". The unnamed graph likewise comes back as "agent x resource".
  CNodeSet& agents = *net.addNodeSet(CNodeSet::ID(MMP, ""), 2);
  agents.node(0).title() = "boss";
  agents.node(0).attributes().add("id", CData("A1"));
  agents.node(0).attributes().add("rank", CData(std::vector<int>{3, 4}));
  agents.node(1).attributes().add("w", CData(0.123456));
  net.addNodeSet(CNodeSet::ID(MMR, "Resource"), 1);
  CNetwork::GraphIterator g = net.addGraph(IGraph::ID(MMP, MMR, ""), 2, 1);
  CAttrEdge e(0.33333f);
  e.attr().add("edgeStrength", CData("0.3"));
  g->setEdge(1, 0, e);
  net.addGraph(IGraph::ID(MMP, MMP, "peers"), 2, 2)->setEdge(0, 1, CAttrEdge(2.0f));

  CTorvex writer;
  writer.set(net);
  CTorvex reader;
  reader.set(writer.get());
  CNetwork back;
  reader.get(back);

  ASSERT_EQ(back.nodeSets().size(), 2u);
  EXPECT_EQ(back.nodeSets()[0].name(), "agent");
  EXPECT_EQ(back.nodeSets()[0].node(0).title(), "boss");
  // The attribute called "id" isn't among the attributes read back, and the integer list returns
  // with the same type number as the double. 0.123456 comes back as 0.1235.
  EXPECT_EQ(attributesOf(back.nodeSets()[0].node(0)) + attributesOf(back.nodeSets()[0].node(1)),
            "rank:3:3.0000 w:3:0.1235 ");
  EXPECT_EQ(back.nodeSets()[1].name(), "Resource");
  ASSERT_EQ(back.graphs().size(), 2u);
  EXPECT_EQ(back.graphs()[0].id().toString(), "agent x resource : agent x resource");
  // The edge value is rounded to four decimals, but edgeStrength is text and returns unchanged.
  EXPECT_EQ(entries(back.graphs()[0]), "1,0=0.3333[edgeStrength=0.3] ");
  EXPECT_EQ(back.graphs()[1].id().toString(), "agent x agent : peers");
  EXPECT_EQ(entries(back.graphs()[1]), "0,1=2.0000 ");
  // Neither copying the document with set() nor reading a network from it may change what it
  // prints.
  EXPECT_EQ(printed(reader.get()), printed(writer.get()));
}

// Node ids, titles, property names and values survive a file byte for byte.
TEST(TorvexReader, BytesSurviveTheFile) {
  std::vector<std::string> texts;
  // One text for each byte value, at the index equal to that value, including the zero byte and
  // the markup characters. With the five texts below, n is 261.
  for (int b = 0; b < 256; ++b) texts.push_back(std::string("<") + char(b) + ">");
  // The explicit length of 10 is needed because a string built from the bare literal would end at
  // the zero byte.
  texts.push_back(std::string("nul\0inside", 10));
  texts.push_back(std::string(1, '\0'));
  texts.push_back("  leading, trailing and  doubled  blanks  ");
  texts.push_back("\ttabs\tand\r\nline\rends\n");
  // These look like character references, some complete and some malformed. They must come back as
  // typed, not decoded.
  texts.push_back("&#x41 &#; &#65; &#X41; &amp; &lt;");

  CNetwork net;
  const int n = static_cast<int>(texts.size());
  CNodeSet& agents = *net.addNodeSet(CNodeSet::ID(MMP, texts[200]), n);
  CNetwork::GraphIterator g =
      net.addGraph(IGraph::ID(MMP, MMP, texts[n - 2]), static_cast<index_type>(n), static_cast<index_type>(n));
  for (int i = 0; i < n; ++i) {
    CNode& node = agents.node(i);
    // The texts are all different, so the ids are too. Edges refer to nodes by id, and a repeated
    // one would make the row or column ambiguous.
    node.id() = "id" + texts[i];
    node.title() = texts[i];
    node.attributes().add("p" + texts[i], CData(texts[i]));
    CAttrEdge e(1.0f);
    // The value is the following text, and the remainder wraps the last edge, 260, round to text
    // 0. Name and value thus differ, and swapping them would be noticed.
    e.attr().add(texts[i], CData(texts[(i + 1) % n]));
    // Edge i runs from node i to node 260 - i, so each row and each column holds exactly one edge,
    // and its attribute name tells which row it belongs to.
    g->setEdge(static_cast<index_type>(i), static_cast<index_type>(n - 1 - i), e);
  }
  CTorvex writer;
  writer.set(net);
  CScratchDir dir;
  const std::string path = dir.path("bytes.xml");
  std::string error;
  ASSERT_TRUE(saveTorvexFile(writer.get(), path, error)) << error;
  TiXmlDocument doc;
  ASSERT_TRUE(loadTorvexFile(path, doc, error)) << error;
  CTorvex reader;
  reader.set(doc);
  CNetwork back;
  reader.get(back);

  ASSERT_EQ(back.nodeSets().size(), 1u);
  // From here on this local name hides the helper function read().
  const CNodeSet& read = back.nodeSets()[0];
  EXPECT_EQ(read.name(), texts[200]);
  ASSERT_EQ(read.size(), n);
  ASSERT_EQ(back.graphs().size(), 1u);
  const CGraph& rg = back.graphs()[0];
  EXPECT_EQ(rg.name(), texts[n - 2]);
  for (int i = 0; i < n; ++i) {
    const CNode& node = read.node(i);
    EXPECT_EQ(node.id(), "id" + texts[i]) << i;
    EXPECT_EQ(node.title(), texts[i]) << i;
    // Exactly one attribute must be present before begin() is dereferenced below.
    ASSERT_EQ(node.attributes().size(), 1) << i;
    CAttribute a = *node.attributes().begin();
    EXPECT_EQ(a.name(), "p" + texts[i]) << i;
    std::string value;
    EXPECT_TRUE(a.data().get(value, 0));
    EXPECT_EQ(value, texts[i]) << i;

    CGraph::const_iterator it;
    // The iterator is filled in by isEdge() and is used right after, so the test has to stop here
    // if the edge is missing.
    ASSERT_TRUE(rg.isEdge(static_cast<index_type>(i), static_cast<index_type>(n - 1 - i), it)) << i;
    CAttributes ea = it->data().attr();
    ASSERT_EQ(ea.size(), 1) << i;
    EXPECT_EQ(ea.begin()->name(), texts[i]) << i;
    EXPECT_EQ(ea.begin()->data().toString(0), texts[(i + 1) % n]) << i;
  }
}

}  // namespace
