/*
 * Builds small CNetwork objects in memory, hands each to a binder with set() and compares the
 * document that get() returns, printed as text, with a literal expectation. The tables pair a
 * build function with its expected output or failure stack, and a new network and binder serve
 * each row, so no case depends on another. Failures are compared through failureOf(), which
 * flattens the exception into a list of strings. The last test takes the same path but saves to
 * disk, so that the bytes of the file are compared as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "files.h"
#include "netxml2.h"
#include "netxmltest.h"
#include "scratchdir.h"
#include "torvexprinter.h"

using testsupport::CScratchDir;
using testsupport::readFile;

using namespace kiv;

namespace {

// The frame around every expected document. A case supplies only what lies between, indented by
// eight spaces, and must give both the nodes and the networks element even when they are empty.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<Vellomark>\n    <MetaMatrix>\n";
const char kTail[] = "    </MetaMatrix>\n</Vellomark>\n";

// The n nodes exist as soon as the set is added, so callers fill them by index. The reference
// points at the set inside the network; callers here finish one set before they add the next set
// or a graph.
CNodeSet& nodeSet(CNetwork& net, EMetaMatrix type, const std::string& name, int n) {
  return *net.addNodeSet(CNodeSet::ID(type, name), n);
}

// An empty edgeType leaves the edge with no attributes at all, which the expected text shows as an
// edge element without a properties child.
CAttrEdge edge(float x, const std::string& edgeType) {
  CAttrEdge e(x);
  if (!edgeType.empty()) e.attr().add("edgeType", CData(edgeType));
  return e;
}

// Agents a1 and a2, knowledge k1 to k6, one unnamed agent x knowledge graph
// whose entries are set out of order.
void agentsByKnowledge(CNetwork& net) {
  CNodeSet& agents = nodeSet(net, MMP, "Agent", 2);
  agents.node(0).id() = "a1";
  agents.node(1).id() = "a2";
  // With an empty name the writer falls back on the word for the class, so this set appears with
  // id "knowledge", while the agents keep "Agent".
  CNodeSet& knowledge = nodeSet(net, MMK, "", 6);
  // Identifiers count from one and indices from zero, so column 3 is k4.
  for (int i = 0; i < 6; ++i) knowledge.node(i).id() = "k" + util::toString(i + 1);
  CNetwork::GraphIterator g = net.addGraph(IGraph::ID(MMP, MMK, ""), 2, 6);
  // Set in the order (1,3), (0,5), (0,1) and expected as a1 to k2, a1 to k6, a2 to k4. The weights
  // cover a value that float cannot hold exactly, one large enough to tempt a printer into
  // exponent form, and a negative one.
  g->setEdge(1, 3, edge(0.1f, "knows"));
  g->setEdge(0, 5, edge(1e6f, ""));
  g->setEdge(0, 1, edge(-1.25f, "uses"));
}

const std::string kAgentsByKnowledgeNodes =
    "        <nodes>\n"
    "            <nodeset type=\"agent\" id=\"Agent\">\n"
    "                <node id=\"a1\" />\n"
    "                <node id=\"a2\" />\n"
    "            </nodeset>\n"
    "            <nodeset type=\"knowledge\" id=\"knowledge\">\n"
    "                <node id=\"k1\" />\n"
    "                <node id=\"k2\" />\n"
    "                <node id=\"k3\" />\n"
    "                <node id=\"k4\" />\n"
    "                <node id=\"k5\" />\n"
    "                <node id=\"k6\" />\n"
    "            </nodeset>\n"
    "        </nodes>\n";

TEST(TorvexWriter, Documents) {
  const struct {
    const char* what;
    std::function<void(CNetwork&)> build;
    std::string body;
  } cases[] = {
      {"empty network", [](CNetwork&) {}, "        <nodes />\n        <networks />\n"},
      {"titles, attribute order and value types",
       [](CNetwork& net) {
         CNodeSet& agents = nodeSet(net, MMP, "Agent", 3);
         CNode& a1 = agents.node(0);
         a1.id() = "a1";
         a1.title() = "first";
         // Attributes named "id" and "title" are left out of the properties, whatever their value,
         // because the node element has XML attributes of those names. The match is
         // case-sensitive: "ID" below is written as a property.
         a1.attributes().add("id", CData("x"));
         a1.attributes().add("title", CData("y"));
         a1.attributes().add("ID", CData("z"));
         // Numbers of each type used here come out as type double with four decimals, so the
         // integer 3 becomes "3.0000".
         a1.attributes().add("n", CData(3));
         a1.attributes().add("s", CData("q"));
         CNode& a2 = agents.node(1);
         a2.id() = "a2";
         a2.attributes().add("id", CData("a2"));
         a2.attributes().add("h", CData(static_cast<short>(-2)));
         // Only the first element of a vector is written: 7, 8, 9 gives "7.0000".
         a2.attributes().add("d", CData(std::vector<int>{7, 8, 9}));
         // Rounded to four decimals, not cut off: 2.71828 gives "2.7183".
         a2.attributes().add("r", CData(2.71828));
         agents.node(2).id() = "a3";
         // An empty set of the none class is still written, with "none" as both type and id. This
         // works because no graph follows; FailureStacks has the case where one does.
         nodeSet(net, MMNONE, "", 0);
       },
       "        <nodes>\n"
       "            <nodeset type=\"agent\" id=\"Agent\">\n"
       "                <node id=\"a1\" title=\"first\">\n"
       "                    <properties>\n"
       "                        <property name=\"ID\" type=\"string\" value=\"z\" />\n"
       "                        <property name=\"n\" type=\"double\" value=\"3.0000\" />\n"
       "                        <property name=\"s\" type=\"string\" value=\"q\" />\n"
       "                    </properties>\n"
       "                </node>\n"
       "                <node id=\"a2\">\n"
       "                    <properties>\n"
       "                        <property name=\"h\" type=\"double\" value=\"-2.0000\" />\n"
       "                        <property name=\"d\" type=\"double\" value=\"7.0000\" />\n"
       "                        <property name=\"r\" type=\"double\" value=\"2.7183\" />\n"
       "                    </properties>\n"
       "                </node>\n"
       "                <node id=\"a3\" />\n"
       "            </nodeset>\n"
       "            <nodeset type=\"none\" id=\"none\" />\n"
       "        </nodes>\n"
       "        <networks />\n"},
      {"entries in row and column order, weights with four decimals", agentsByKnowledge,
       kAgentsByKnowledgeNodes +
           "        <networks>\n"
           "            <graph sourceType=\"agent\" targetType=\"knowledge\" id=\"agent x knowledge\">\n"
           "                <edge source=\"a1\" target=\"k2\" type=\"double\" value=\"-1.2500\">\n"
           "                    <properties>\n"
           "                        <property name=\"edgeType\" type=\"string\" value=\"uses\" />\n"
           "                    </properties>\n"
           "                </edge>\n"
           "                <edge source=\"a1\" target=\"k6\" type=\"double\" value=\"1000000.0000\" />\n"
           "                <edge source=\"a2\" target=\"k4\" type=\"double\" value=\"0.1000\">\n"
           "                    <properties>\n"
           "                        <property name=\"edgeType\" type=\"string\" value=\"knows\" />\n"
           "                    </properties>\n"
           "                </edge>\n"
           "            </graph>\n"
           "        </networks>\n"},
      {"a named graph is written under its name",
       [](CNetwork& net) { net.addGraph(IGraph::ID(MMT, MMT, "flow"), 1, 1)->setEdge(0, 0, CAttrEdge(2.0f)); },
       "        <nodes>\n"
       "            <nodeset type=\"task\" id=\"task\">\n"
       "                <node id=\"T1\" />\n"
       "            </nodeset>\n"
       "        </nodes>\n"
       "        <networks>\n"
       "            <graph sourceType=\"task\" targetType=\"task\" id=\"flow\">\n"
       "                <edge source=\"T1\" target=\"T1\" type=\"double\" value=\"2.0000\" />\n"
       "            </graph>\n"
       "        </networks>\n"},
  };
  for (const auto& c : cases) {
    CNetwork net;
    c.build(net);
    CTorvex binder;
    binder.set(net);
    EXPECT_EQ(printed(binder.get()), kHead + c.body + kTail) << c.what;
  }
}

// The base binder and CTorvex differ in how they treat edge attributes: the same network that
// gives edgeType properties above gives bare edge elements here.
TEST(TorvexWriter, PlainBinderWritesNoEdgeProperties) {
  CNetwork net;
  agentsByKnowledge(net);
  CNetXmlT<CNetwork> binder;
  binder.set(net);
  const std::string text = printed(binder.get());
  // Searching the whole text is enough, since no node in this network has attributes and a
  // properties element could only come from an edge.
  EXPECT_EQ(text.find("<properties>"), std::string::npos);
  // This edge carries edgeType "knows", yet its element closes itself. Finding it also proves that
  // the check above did not pass on an empty document.
  EXPECT_NE(text.find("<edge source=\"a2\" target=\"k4\" type=\"double\" value=\"0.1000\" />"), std::string::npos);
}

// Each expected list runs from the outermost step down to the cause, so its first entry tells
// whether the nodes or the networks part failed.
TEST(TorvexWriter, FailureStacks) {
  const struct {
    const char* what;
    std::function<void(CNetwork&)> build;
    std::vector<std::string> failure;
  } cases[] = {
      {"node without id",
       [](CNetwork& net) { nodeSet(net, MMP, "Agent", 4).node(3).id() = ""; },
       {"append() - could not create <nodesets> element",
        "setNodeSet() - node 3 of nodeset 'agent' does not have an id"}},
      {"node attribute without type",
       [](CNetwork& net) { nodeSet(net, MMP, "", 1).node(0).attributes().add("x", CData()); },
       {"append() - could not create <nodesets> element", "setNodeSet() - failed to set properties for nodeset 'agent'",
        "setProperty() - illegal property type"}},
      {"edge attribute without type",
       [](CNetwork& net) {
         // A CData built without a value has no type. Adding it to the edge succeeds; the error
         // appears only when the binder writes the property.
         CAttrEdge e(1.0f);
         e.attr().add("x", CData());
         net.addGraph(IGraph::ID(MMP, MMK, "knows"), 1, 1)->setEdge(0, 0, e);
       },
       {"append() - could not create <networks> element", "setNetworks() - failed to set edges for graph 'knows'",
        "setProperty() - illegal property type"}},
      {"a none-class set before the sets of a graph",
       [](CNetwork& net) {
         // The order matters: the none-class set comes first, and the binder then fails on it
         // while looking up the node sets for the graph's rows and columns. The nodes part has
         // already succeeded by then, hence the networks message on top.
         nodeSet(net, MMNONE, "", 0);
         net.addGraph(IGraph::ID(MMP, MMP, ""), 2, 2);
       },
       {"append() - could not create <networks> element",
        "graphNodeSets() - could not create row or column nodeset for graph agent x agent",
        "getNodeset() - could not map type 'none'"}},
  };
  for (const auto& c : cases) {
    CNetwork net;
    c.build(net);
    CTorvex binder;
    // Only set() runs inside failureOf(), so an exception from building the network would fail the
    // test instead of being mistaken for the expected one.
    EXPECT_EQ(failureOf([&] { binder.set(net); }), c.failure) << c.what;
  }
}

// The bytes of a small network as the file carries them, against a file
// checked by hand.
TEST(TorvexWriter, FileBytes) {
  CNetwork net;
  CNodeSet& agents = nodeSet(net, MMP, "Agent", 3);
  agents.node(0).id() = "a<1>";
  // The hex escape ends at the letter t, which is not a hex digit. A lone 0xE9 byte is not valid
  // UTF-8, although the document declares that encoding.
  agents.node(0).title() = "tab\there \xE9t\xE9";
  agents.node(0).attributes().add("say", CData("\"hi\" & 'bye'"));
  // Plain text that looks like a character reference. The next title begins like one too, but has
  // no digits and runs on into text shaped like another nodeset element.
  agents.node(1).id() = "&#x41;";
  agents.node(1).title() = "&#x'/><nodeset type='task' id='t'><node id='x';";
  agents.node(2).id() = "a3";
  // An XML reader turns a literal line break in an attribute value into a space, so the pair
  // survives reading only as character references.
  agents.node(2).attributes().add("line", CData("one\r\ntwo"));
  CAttrEdge e(0.5f);
  e.attr().add("edgeType", CData("A&B"));
  // The edge runs from node 0 to node 1, so both awkward identifiers appear again as source and
  // target.
  net.addGraph(IGraph::ID(MMP, MMP, ""), 3, 3)->setEdge(0, 1, e);

  CTorvex binder;
  binder.set(net);
  CScratchDir dir;
  const std::string path = dir.path("small.xml");
  std::string error;
  // Stops the test here on failure, because comparing a file that was not written would only hide
  // the error text.
  ASSERT_TRUE(saveTorvexFile(binder.get(), path, error)) << error;
  // TORVEX_TEST_DATA must be a string literal from the build, as it is joined to the file name by
  // literal concatenation.
  EXPECT_EQ(readFile(path), readFile(TORVEX_TEST_DATA "/torvex_small.xml"));
  // The check for well-formed XML runs only where xmllint is installed; elsewhere the byte
  // comparison stands alone.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);
  }
}

}  // namespace
