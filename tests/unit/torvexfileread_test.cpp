/*
 * Loads XML from strings and files through kiv::loadTorvexText and kiv::loadTorvexFile and checks
 * the resulting TinyXML document or the error text. For refused input the expected description
 * comes from TinyXML itself, run on the same text or a missing path, so its wording is not
 * repeated here. The last test builds deep and misleading markup to pin down where the nesting
 * limit applies.
 */
#include "torvexfileread.h"

#include <gtest/gtest.h>

#include "files.h"
#include "scratchdir.h"

using testsupport::CScratchDir;

namespace {

// The value of attribute v of the root element, read from a one-element file.
std::string valueOf(const std::string& escaped) {
  TiXmlDocument doc;
  std::string error;
  EXPECT_TRUE(kiv::loadTorvexText("<e v=\"" + escaped + "\" />", doc, error)) << error;
  const TiXmlElement* root = doc.RootElement();
  // The std::string overload gives a pointer to the stored string, so a value with a zero byte
  // keeps its full length.
  const std::string* v = root ? root->Attribute(std::string("v")) : nullptr;
  return v ? *v : "<missing>";
}

TEST(TorvexFileRead, ValuesComeBackAsBytes) {
  // A reference is decoded if it has a small x and exactly two hex digits: &#xE9; becomes one
  // byte, while &#x4; and &#x4142; stay as text. Line ends inside a value, CR LF or a lone CR,
  // become a single LF.
  const struct {
    std::string in, out;
  } cases[] = {
      {"&#xE9;&#xe9;", "\xE9\xE9"},
      {"a&#x00;b", std::string("a\0b", 3)},
      {"&#x41;", "A"},
      {"&#x4142;", "&#x4142;"},
      {"&#x4;", "&#x4;"},
      {"&#X41;", "&#X41;"},
      {"&#65;", "&#65;"},
      {"a&b & c&", "a&b & c&"},
      {"&unknown;", "&unknown;"},
      {"&lt;&amp;&quot;&apos;&gt;", "<&\"'>"},
      {"\xE9\xFF raw", "\xE9\xFF raw"},
      {"  two  blanks ", "  two  blanks "},
      {"cr\r\nlf\rend", "cr\nlf\nend"},
  };
  for (const auto& c : cases) EXPECT_EQ(valueOf(c.in), c.out) << "input: " << c.in;
}

TEST(TorvexFileRead, ByteOrderMarkIsDropped) {
  TiXmlDocument doc;
  std::string error;
  ASSERT_TRUE(kiv::loadTorvexText("\xEF\xBB\xBF<?xml version=\"1.0\" ?><e />", doc, error)) << error;
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_EQ(doc.RootElement()->ValueStr(), "e");
}

// A document TinyXML refuses keeps TinyXML's own description.
TEST(TorvexFileRead, ParseErrorsAreTinyXmls) {
  const std::string texts[] = {"", "  ", "<e>", "<e v='1' v='2' />", "<e v=1\" />", "<e></f>", "<e v='x />"};
  for (const std::string& text : texts) {
    TiXmlDocument expected;
    expected.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // Guards the table: a text that TinyXML accepts would make the comparison below meaningless.
    ASSERT_TRUE(expected.Error()) << text;

    TiXmlDocument doc;
    std::string error;
    EXPECT_FALSE(kiv::loadTorvexText(text, doc, error)) << text;
    EXPECT_EQ(error, expected.ErrorDesc()) << text;
    // A refused text must leave no partly built tree in the document.
    EXPECT_EQ(doc.FirstChild(), nullptr) << text;
  }
}

TEST(TorvexFileRead, FileThatCannotBeOpened) {
  TiXmlDocument expected;
  ASSERT_FALSE(expected.LoadFile("/nonexistent/torvex.xml"));

  // A folder can be opened for reading on Linux although it cannot be read as a file, so it must
  // be refused with the same description as a missing path.
  const std::string paths[] = {"/nonexistent/torvex.xml", "/tmp"};
  for (const std::string& path : paths) {
    TiXmlDocument doc;
    std::string error;
    EXPECT_FALSE(kiv::loadTorvexFile(path, doc, error)) << path;
    EXPECT_EQ(error, expected.ErrorDesc()) << path;
  }
}

TEST(TorvexFileRead, FileIsReadWhole) {
  CScratchDir dir;
  const std::string path = dir.write("file.xml", "<e v=\"&#x09;\xE9\"><f /></e>\n");
  TiXmlDocument doc;
  std::string error;
  ASSERT_TRUE(kiv::loadTorvexFile(path, doc, error)) << error;
  // The reference is decoded to a tab, while the raw byte passes through unchanged.
  EXPECT_EQ(*doc.RootElement()->Attribute(std::string("v")), "\t\xE9");
  EXPECT_NE(doc.RootElement()->FirstChildElement("f"), nullptr);
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Deep nesting is refused before TinyXML recurses into it; markup that
// opens no element does not count, and markup hidden in values cannot
// hide a level.
TEST(TorvexFileRead, NestingLimit) {
  const int limit = kiv::kMaxTorvexNesting;
  // An element that closes itself still counts as a level: limit - 1 open elements and a <b /> are
  // accepted, limit and a <b /> are not. It gives the level back at once, so 40000 in a row pass.
  // In the case of the <b></b > pairs, the outer <r> and limit times <a> make limit + 1.
  const struct {
    std::string text;
    // True means not refused for depth. The text may still fail to load, as with <r><b></r>, where
    // the wrong end tag stops the parse before the 40000 elements are reached.
    bool accepted;
  } cases[] = {
      {repeated("<a>", limit) + repeated("</a>", limit), true},
      {repeated("<a>", limit + 1) + repeated("</a>", limit + 1), false},
      {repeated("<a>", limit - 1) + "<b />" + repeated("</a>", limit - 1), true},
      {repeated("<a>", limit) + "<b />" + repeated("</a>", limit), false},
      {repeated("<a>", 40000), false},
      {repeated("<a v=\"/>\" w='</a>'>", limit + 1), false},
      {repeated("<a/><b />", 40000), true},
      {"<r>" + repeated("<!--<a>-->", 40000) + "</r>", true},
      {"<r>" + repeated("<![CDATA[<a>]]>", 40000) + "</r>", true},
      {"<!-->" + repeated("<a>", 40000), true},
      {"<r>" + repeated("<!DOCTYPE <a>", 40000) + "</r>", true},
      {"<?xml version='<a>' ?>" + repeated("<a>", limit + 1), false},
      {repeated("<\xE9>", limit + 1), false},
      {repeated("<a>text &lt; more", limit + 1), false},
      {"<r><b></r>" + repeated("<a>", 40000), true},
      {"<r><b></ b>" + repeated("<a>", 40000), true},
      {"<r><b></bc>" + repeated("<a>", 40000), true},
      {"<r>" + repeated("<b></b >", 40000) + repeated("<a>", limit), false},
  };
  for (const auto& c : cases) {
    TiXmlDocument doc;
    std::string error;
    const bool loaded = kiv::loadTorvexText(c.text, doc, error);
    // The wording of the error tells a refusal for depth from an ordinary parse error.
    const bool refused = !loaded && error.find("nested deeper") != std::string::npos;
    // Some texts run to hundreds of thousands of bytes, so the failure message shows their first
    // 60.
    EXPECT_EQ(!refused, c.accepted) << c.text.substr(0, 60) << ": " << error;
  }
}

}  // namespace
