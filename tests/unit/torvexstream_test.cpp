/*
 * Checks that reading a Torvex text piece by piece ends the same way, and leaves the same network,
 * as loading the whole document and binding it. Each test lists texts with the outcome expected of
 * them and passes them to expectSameRead, which takes the document reader's result as the standard
 * and runs the stream reader against it at several piece sizes. An outcome is one of three kinds:
 * read, refused by the binder after a good parse, or not loaded because the parse failed. The last
 * test makes the same comparison on files opened by path, without that helper.
 */
#include "torvexstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files.h"
#include "scratchdir.h"
#include "torvexreaders.h"

using testsupport::CScratchDir;

namespace {

// A count of zero or less gives an empty text, so callers may pass a computed count such as limit
// - 1.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Wraps node sets, and graphs if there are some, in the usual document. With networks left empty
// no networks element is written at all, which is a different document from one holding an empty
// networks element.
std::string torvex(const std::string& nodes, const std::string& networks = "") {
  return "<Vellomark><MetaMatrix><nodes>" + nodes + "</nodes>" +
         (networks.empty() ? "" : "<networks>" + networks + "</networks>") + "</MetaMatrix></Vellomark>";
}

// The edges used below name a1, a2 and a3, so a text that expects them to be read needs this set
// or one with the same ids. Only a1 has a title and a property; a2 and a3 are bare, so both forms
// of node occur in each text built from it.
const std::string kAgents =
    "<nodeset type='agent' id='A'><node id='a1' title='one'><properties><property name='p' type='string' "
    "value='x'/></properties></node><node id='a2'/><node id='a3'/></nodeset>";
const std::string kTasks = "<nodeset type='task' id='T'><node id='t1'/></nodeset>";
// The start tag only: whoever uses it appends the edges and the closing graph tag.
const std::string kGraph = "<graph id='g' sourceType='agent' targetType='agent'>";
// The value 0.5 is exact in binary, so it passes through float unchanged and networkText prints it
// as 0x1p-1.
const std::string kEdge =
    "<edge source='a1' target='a2' type='double' value='0.5'><properties><property name='edgeType' "
    "type='string' value='knows'/></properties></edge>";

// How a text reads, whatever piece sizes the stream reader is given.
void expectSameRead(const std::string& text, const std::string& outcome) {
  // The summary also holds the network as it stood when a refusal came, so the readers must agree
  // on what was stored before it. For a text that is not loaded the document side gives the error
  // line alone, while readByStream still appends its network; the two are equal only if the stream
  // reader leaves no node set or graph behind after a failed load.
  const std::string expected = readByDocument(text);
  // Only the start is compared, so a case can say as little as "refused" or as much as "not
  // loaded: Elements nested". Without this check the two readers could agree on an outcome the
  // case did not intend.
  EXPECT_EQ(expected.compare(0, outcome.size(), outcome), 0) << text.substr(0, 200) << "\n" << expected;
  // Pieces of one byte split each tag, reference and line end at every possible place, so the
  // reader must carry its state across pieces. 65536 hands over the short texts whole.
  for (const size_t chunk : {1, 2, 5, 65536})
    EXPECT_EQ(readByStream(text, chunk), expected) << "pieces of " << chunk << ": " << text.substr(0, 200);
}

// The bytes as the loading prepares them: zero bytes, byte-order marks,
// line ends, references and stray ampersands, in quoted and bare values.
TEST(TorvexStream, BytesAsTheLoadingPreparesThem) {
  // Stops just before the id's value, so that each case supplies its own, quoted or bare, along
  // with the rest of the tag.
  const std::string node = "<nodeset type='agent' id='A'><node id=";
  const struct {
    // Cases with a raw zero byte give std::string a length, because a literal passed alone would
    // end at that byte and the case would test a shorter text. Byte-order marks come in three
    // positions: one at the start is read, two at the start are not loaded, and one inside a value
    // is read.
    std::string text, outcome;
  } cases[] = {
      {torvex(node + "'a&#x00;b' title='&#xE9;&#x41;&#x4142;&#X41;&#65;&#x4;&lt;&unknown;a&b&'/></nodeset>"), "read"},
      {torvex(node + "a&b&amp;&#x41;&lt; title=\"'&quot;\"/></nodeset>"), "read"},
      {torvex(node + "'cr\r\nlf\rcr\r\r\nend' title='&#x0D;&#x0A;'/></nodeset>"), "read"},
      {"\xEF\xBB\xBF" + torvex(node + "'\xEF\xBB\xBF'/></nodeset>"), "read"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + torvex(""), "not loaded"},
      {"\xEF\xBB", "not loaded"},
      {"\xEF\xBB\xBF", "not loaded"},
      {std::string("\xEF\xBB\0<a/>", 6), "not loaded"},
      {std::string("<\0<a/>", 6), "refused"},
      {torvex(node + "'a'/></nodeset>") + std::string("\0 <<<", 5), "read"},
      {std::string("<Vellomark><MetaMatrix><nodes/>\0</MetaMatrix>", 46), "not loaded"},
      {torvex(node + "'&#x41' title='&am'/></nodeset>&"), "read"},
      {"<a v='&#x4", "not loaded"},
      {"<a v='x'/>&#x4", "refused"},
  };
  for (const auto& c : cases) expectSameRead(c.text, c.outcome);
}

// TinyXML's own acceptance, fault by fault, with its descriptions.
TEST(TorvexStream, DocumentsAsTinyXmlParsesThem) {
  // None of these texts holds a MetaMatrix, so here "refused" means that the parse accepted the
  // text and the binder then found nothing to read, while "not loaded" means a parse fault. For
  // example, an end tag with a space before its bracket is accepted, but one cut off before the
  // bracket is a fault. Attribute names differ by case: b given twice fails, b and B together
  // pass.
  const struct {
    std::string text, outcome;
  } cases[] = {
      {"", "not loaded"},
      {" \n\t", "not loaded"},
      {"text", "not loaded"},
      {"<", "refused"},
      {"<a", "not loaded"},
      {"<a>", "not loaded"},
      {"<a> ", "not loaded"},
      {"<a><b/>", "not loaded"},
      {"<a><b/> ", "not loaded"},
      {"<a>text<", "not loaded"},
      {"<a>text</a>", "refused"},
      {"<a></ab>", "not loaded"},
      {"<a></a >", "refused"},
      {"<a></a", "not loaded"},
      {"</a>", "refused"},
      {"<a/ >", "not loaded"},
      {"<a b='1' b='2'/>", "not loaded"},
      {"<a b='1' B='2' c=3 d= 4 e = \"5\"/>", "refused"},
      {"<a b=1\"/>", "not loaded"},
      {"<a b='1'", "not loaded"},
      {"<a b='1'/", "not loaded"},
      {"<a b='1", "not loaded"},
      {"<a b", "not loaded"},
      {"<a b=", "not loaded"},
      {"<a b c='1'/>", "not loaded"},
      {"<a 1='1'/>", "not loaded"},
      {"<a b=x", "not loaded"},
      {"<a/>trailing <b", "refused"},
      {"<a/><b", "not loaded"},
      {"<a/> <!-- open", "refused"},
      {"<a><!-- open", "not loaded"},
      {"<a><!----></a>", "refused"},
      {"<a><![CDATA[<b>]]></a>", "refused"},
      {"<a/><![CDATA[x]]>", "refused"},
      {"<a><![CDATA[x]]>", "not loaded"},
      {"<a><![CDATA[x", "not loaded"},
      {"<a><!DOCTYPE x [ <!ELEMENT b> ]></a>", "refused"},
      {"<!DOCTYPE a><a/>", "refused"},
      {"<a><1/></a>", "refused"},
      {"<a><</a>", "not loaded"},
      {"<?xml version='1.0'?><a/>", "refused"},
      {"<?XML version='1.0' encoding=\"UTF-8\" standalone='yes' other ?><a/>", "refused"},
      {"<?xml version='1.0", "refused"},
      {"<?xml version=1.0", "refused"},
      {"<?xml ", "refused"},
      {"<?xml v", "refused"},
      {"<a><?xml version='1.0'?></a>", "refused"},
      {"<a><?xml version='1.0'</a>", "not loaded"},
      {"<a>&#x41;&lt;<b/></a>", "refused"},
      {"<\xE9 \xE9='1'/>", "refused"},
      {"<a\x7F/>", "refused"},
      {"<_a-b.c:d/>", "refused"},
  };
  // What follows the root element matters too: a broken tag directly after it fails the load, but
  // the same tag after trailing text does not, since parsing ends at that text.
  for (const auto& c : cases) expectSameRead(c.text, c.outcome);
}

// Elements nested past the bound are refused before anything else, and
// where TinyXML fails first its fault stands.
TEST(TorvexStream, NestingBound) {
  // Taken from the reader's own constant, so the cases stay on the edge if the bound changes:
  // exactly limit elements deep still parses, limit + 1 does not. The document side must apply the
  // bound as well, since the outcomes are checked against its result.
  const int limit = kiv::kMaxTorvexNesting;
  const struct {
    // The order of faults is what these cases pin. With limit - 1 elements open, b sits exactly at
    // the bound, so its repeated attribute c is reported before the child d could go one too deep.
    // With limit + 1 opened first, the nesting is reported and b's repeated attribute is not.
    std::string text, outcome;
  } cases[] = {
      {repeated("<a>", limit) + repeated("</a>", limit), "refused"},
      {repeated("<a>", limit + 1) + repeated("</a>", limit + 1), "not loaded: Elements nested"},
      {repeated("<a>", limit) + "<b/>" + repeated("</a>", limit), "not loaded: Elements nested"},
      {repeated("<a>", limit + 1) + "<b", "not loaded: Elements nested"},
      {"<a b=1\"/>" + repeated("<a>", limit + 1), "not loaded: Error reading Attributes"},
      {"<a><b></a>" + repeated("<a>", limit + 1), "not loaded: Error reading end tag"},
      {"<r>" + repeated("<!--<a>-->", 300) + "</r>", "refused"},
      {repeated("<a>", limit - 1) + "<b c='1' c='2'><d/></b>" + repeated("</a>", limit - 1),
       "not loaded: Error parsing Element."},
      {repeated("<a>", limit - 1) + "<b c='1' d='' c='2'>" + repeated("<a>", 10), "not loaded: Error parsing Element."},
      {repeated("<a>", limit + 1) + "<b c='1' c='2'/>", "not loaded: Elements nested"},
  };
  for (const auto& c : cases) expectSameRead(c.text, c.outcome);
}

// Which MetaMatrix is read, and the binder's refusals in the order the
// document reader meets them, with what it has read by then.
TEST(TorvexStream, NetworkAndRefusalsAsTheBinderReads) {
  const std::string noNodes = "<Vellomark><MetaMatrix/></Vellomark>";
  // A MetaMatrix at the top level is preferred to one inside Vellomark, whichever comes first. In
  // those cases the one passed over holds a node set without a type, so the stream reader must not
  // let trouble in a MetaMatrix it has already gone through stand once a preferred one appears.
  const struct {
    // One case puts the networks before the nodes, so the edges reach the stream reader before the
    // node set that defines a1 and a2, and the result must still match. Others end in a broken tag
    // after a complete network, which must then count as not loaded, with nothing kept.
    std::string text, outcome;
  } cases[] = {
      {torvex(kAgents + kTasks, kGraph + kEdge + "<note/>" + kEdge + "</graph>"), "read"},
      {"<Vellomark/>", "refused"},
      {"<Vellomark><a><MetaMatrix/></a></Vellomark>", "refused"},
      {noNodes, "refused"},
      {"<MetaMatrix><networks/><nodes/><nodes><nodeset/></nodes></MetaMatrix>", "read"},
      {"<Vellomark/><MetaMatrix><nodes>" + kAgents + "</nodes></MetaMatrix>", "read"},
      {torvex("<nodeset id='x'/>") + "<MetaMatrix><nodes>" + kTasks + "</nodes></MetaMatrix><MetaMatrix/>", "read"},
      {"<MetaMatrix><nodes>" + kTasks + "</nodes></MetaMatrix>" + torvex("<nodeset/>"), "read"},
      {"<Vellomark><MetaMatrix><nodes>" + kTasks + "</nodes></MetaMatrix><MetaMatrix/></Vellomark>", "read"},
      {torvex("<nodeset type='agent' id='x'/>") + "<b", "not loaded"},
      {"<MetaMatrix><networks>" + kGraph + kEdge + "</graph></networks><nodes>" + kAgents + "</nodes></MetaMatrix>",
       "read"},
      {"<MetaMatrix><networks>" + kGraph + "</graph></networks></MetaMatrix>", "refused"},
      {"<MetaMatrix><networks><graph/></networks><nodes><nodeset id='x'/></nodes></MetaMatrix>", "refused"},
      {torvex("<ignored/><nodeset type='Agent' id=''><node id='a'/><x id='b' title='t'/></nodeset><other/>"),
       "refused"},
      {torvex("<nodeset type='none' id='x'/>"), "refused"},
      {torvex("<nodeset type='Skill' id='x'/>"), "refused"},
      {torvex("<nodeset type='agent'><node/></nodeset>"), "refused"},
      {torvex("<nodeset type='agent' id=''><node id='a'/><node/><node id='c'/></nodeset>"), "refused"},
      {torvex("<nodeset type='agent' id=''><node id='a'/><node id='' title='t'><properties><property "
              "name='p' type='double'/><property name='p' type='string'/></properties></node><node/></nodeset>"),
       "refused"},
      {torvex("<nodeset type='agent' id=''><node id='a'><properties><property type='s'/></properties></node>"
              "</nodeset>"),
       "refused"},
      {torvex(kAgents + "<nodeset type='AGENT' id='again'><node id='b1'/><n id='b2' title='t'><properties>"
                        "<property name='q' type='float' value='2'/></properties></n></nodeset>"),
       "read"},
      {torvex(kAgents + "<nodeset type='agent' id='again'><node/><node/><node/><node/></nodeset>"), "refused"},
      {torvex(kAgents + "<nodeset type='agent' id='again'><node id='b1'/><node/></nodeset>"), "refused"},
      {torvex(kAgents, "<graph sourceType='agent' targetType='agent'/>"), "refused"},
      {torvex(kAgents, "<graph id='g' sourceType='people' targetType='agent'/>"), "refused"},
      {torvex(kAgents, "<graph id='g' targetType='agent'/>"), "refused"},
      {torvex(kAgents, "<graph id='g' sourceType='agent' targetType='task'/>" + kGraph + kEdge + "</graph>"),
       "refused"},
      {torvex(kAgents + "<nodeset type='task' id='T'/>", "<x/><graph id='g' sourceType='task' targetType='agent'>" +
                                                             kEdge + "</graph>" + kGraph + kEdge + "</graph>"),
       "read"},
      {torvex("<nodeset type='agent' id=''><node id='a'/><node id=''/></nodeset>", kGraph + "</graph>"), "refused"},
      {torvex(kAgents, kGraph + kEdge + "<edge target='a1' type='d'/>" + kEdge + "</graph>"), "refused"},
      {torvex(kAgents, kGraph + "<edge source='a1' type='d'/></graph>"), "refused"},
      {torvex(kAgents, kGraph + "<edge source='x' target='y' type='d'/></graph>"), "refused"},
      {torvex(kAgents, kGraph + "<edge source='a1' target='y' type='d'/></graph>"), "refused"},
      {torvex(kAgents, kGraph + "<edge source='a1' target='a2'/></graph>"), "refused"},
      {torvex(kAgents, kGraph + "<edge source='a1' target='a2' type='d'><properties><property name='p'/>"
                                "</properties></edge></graph>"),
       "refused"},
      {torvex(kAgents, "<graph id='u' sourceType='agent' targetType='agent' isDirected='false'>" + kEdge +
                           "<edge source='a3' target='a3' type='d' value=' -2.5e1x'/><edge source='a2' "
                           "target='a1' type='d'/></graph><graph id='u' sourceType='agent' targetType='agent' "
                           "isDirected='TRUE'>" +
                           kEdge + "</graph>"),
       "read"},
      {torvex(kAgents, kGraph + kEdge + "</graph>") + "<b", "not loaded"},
      {torvex(kAgents, kGraph + "<edge source='a1' target='a2' type='d' value='1e300'><properties/><properties>"
                                "<property name='late' type='string'/></properties><x><y/></x></edge></graph>"),
       "read"},
  };
  // The edge values -2.5e1x and 1e300, the second beyond the range of a float, have to be read and
  // not refused. The cases state no number for them; what is stored is compared only between the
  // two readers.
  for (const auto& c : cases) expectSameRead(c.text, c.outcome);
}

// Tags and property lists longer than the few names that are compared one
// by one: a repeated name anywhere in a tag fails the parse, a repeated
// property takes its later value or is refused, as on short ones.
TEST(TorvexStream, LongTagsAndPropertyLists) {
  std::string attributes;
  std::string properties;
  // Gives a0='0' to a39='39' and likewise properties p0 to p39, all of type string, so a repeat
  // can be aimed at the end of the list (a39) or its middle (p20).
  for (int i = 0; i < 40; ++i) {
    attributes += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    properties += "<property name='p" + std::to_string(i) + "' type='string' value='" + std::to_string(i) + "'/>";
  }
  // The tail goes into the start tag right after the id, so it has to begin with a space. Node b
  // follows to show that reading goes on properly after the long node.
  const auto node = [](const std::string& tail, const std::string& props) {
    return torvex("<nodeset type='agent' id='A'><node id='a'" + tail + "><properties>" + props +
                  "</properties></node><node id='b'/></nodeset>");
  };
  // The first fault in the tag decides the message. When a9 is repeated before the unfinished b=,
  // the repeat is reported. When b= comes first, it takes the following a9='again' as its bare
  // value, and the quote inside that makes it an attribute fault before a9 is seen as a name.
  const struct {
    std::string text, outcome;
  } cases[] = {
      {node(attributes + " title='t'", properties), "read"},
      {node(attributes + " a39='again'", ""), "not loaded: Error parsing Element."},
      {node(attributes + " a9='again' b=", ""), "not loaded: Error parsing Element."},
      {node(attributes + " b= a9='again'", ""), "not loaded: Error reading Attributes."},
      {node("", properties + "<property name='p20' type='string' value='later'/>"), "read"},
      {node("", properties + "<property name='p20&#x00;' type='string' value='later'/>"), "read"},
      {node("", properties + "<property name='p20' type='double' value='1'/>"), "refused"},
  };
  for (const auto& c : cases) expectSameRead(c.text, c.outcome);
}

// A node set too large for a graph's index range is read; a graph over it
// is refused, as the document reader refuses it.
TEST(TorvexStream, NodeSetBeyondIndexRange) {
  // At 14 bytes a node this is about 560,000 bytes, so even pieces of 65536 split it, into nine.
  // The nodes share the id n, and that alone must not stop the read.
  const std::string nodes = "<nodeset type='agent' id=''>" + repeated("<node id='n'/>", 40000) + "</nodeset>";
  expectSameRead(torvex(nodes), "read");
  // The graph has no edges, so the refusal can come only from the graph itself and not from a node
  // id that fails to resolve.
  expectSameRead(torvex(nodes, kGraph + "</graph>"), "refused");
}

// A file read from its path: the files of the tests' data, a file that
// cannot be opened and one that is no regular file.
TEST(TorvexStream, Files) {
  CScratchDir dir;
  const std::vector<std::string> paths = {
      TORVEX_TEST_DATA "/sample_all.xml", TORVEX_TEST_DATA "/torvex_small.xml", dir.path("missing.xml"), dir.path(""),
      dir.write("bom.xml", "\xEF\xBB\xBF" + torvex(kAgents, kGraph + kEdge + "</graph>"))};
  for (const std::string& path : paths) {
    // Receives the document loader's error text, which the stream reader must then reproduce for
    // the same path.
    std::string expected;
    CTorvex binder;
    CNetwork byDocument;
    const bool loaded = kiv::loadTorvexFile(path, binder.get(), expected);
    // A refusal thrown here would end the test, so a file added to the list must either fail to
    // load or be one the binder accepts.
    if (loaded) binder.get(byDocument);

    kiv::CTorvexStreamReaderT<CTorvex> reader;
    CNetwork byStream;
    std::string error;
    EXPECT_EQ(reader.read(path, byStream, error), loaded) << path;
    // After a good read the error has to be empty; after a failed one it must match the loader's
    // text in full, not just its start.
    EXPECT_EQ(error, loaded ? "" : expected) << path;
    if (loaded) {
      // read() returns true for a refused network as well and leaves the refusal to be raised
      // here, so its result alone does not show that the file was accepted.
      EXPECT_NO_THROW(reader.throwRefusal()) << path;
    }
    // Compared for failed paths too: byDocument was never filled then, so byStream must also hold
    // no node set or graph.
    EXPECT_EQ(networkText(byStream), networkText(byDocument)) << path;
  }
}

}  // namespace
