#include "torvexprinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "files.h"
#include "netxmltest.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

namespace {

// Files in the folder.
long entries(const CScratchDir& dir) {
  return std::distance(std::filesystem::directory_iterator(dir.path("")), std::filesystem::directory_iterator());
}

TEST(TorvexEscape, BytesAndReferences) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a&b<c", "a&amp;b&lt;c"},
      {">\"'", "&gt;&quot;&apos;"},
      {" ~plain~ ", " ~plain~ "},
      {"\t\n\r", "&#x09;&#x0A;&#x0D;"},
      {std::string("a\0b", 3), "a&#x00;b"},
      {"\x1F\x7F\xE9\xFF", "&#x1F;&#x7F;&#xE9;&#xFF;"},
      {"&#x41;", "&#x41;"},
      {"x&#x4a2F;y", "x&#x4a2F;y"},
      {"&#x;", "&amp;#x;"},
      {"&#x41", "&amp;#x41"},
      {"&#X41;", "&amp;#X41;"},
      {"&#65;", "&amp;#65;"},
      {"&amp;", "&amp;amp;"},
      {"&#x'/><nodeset type='task' id='t'>;",
       "&amp;#x&apos;/&gt;&lt;nodeset type=&apos;task&apos; id=&apos;t&apos;&gt;;"},
  };
  for (const auto& c : cases) {
    std::string out;
    kiv::appendEscaped(out, c.in);
    EXPECT_EQ(out, c.out) << "input: " << c.in;
  }
}

// Without bytes that need escaping, the layout is TinyXML's own.
TEST(TorvexPrinter, LayoutMatchesTinyXml) {
  TiXmlDocument doc;
  doc.Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"
      "<Vellomark><MetaMatrix><nodes><nodeset type=\"agent\" id=\"Agent\">"
      "<node id=\"a1\" title=\"first\"/><node id=\"a2\"/></nodeset></nodes>"
      "<!-- note --><networks/><label>text</label></MetaMatrix></Vellomark>");
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  CScratchDir dir;
  const std::string path = dir.path("tinyxml.xml");
  ASSERT_TRUE(doc.SaveFile(path));
  EXPECT_EQ(printed(doc), readFile(path));
}

TEST(TorvexPrinter, QuotesAndEscapedNames) {
  TiXmlDocument doc;
  TiXmlElement* e = new TiXmlElement("e");
  e->SetAttribute("a", "say \"hi\"");
  e->SetAttribute("b", "it's");
  e->SetAttribute(std::string("c\xE9"), std::string("x\0y", 3));
  doc.LinkEndChild(e);
  EXPECT_EQ(printed(doc), "<e a='say &quot;hi&quot;' b=\"it&apos;s\" c&#xE9;=\"x&#x00;y\" />\n");
}

TEST(TorvexSave, WritesThePrintedBytesAndReplaces) {
  TiXmlDocument doc;
  TiXmlElement* e = new TiXmlElement("e");
  e->SetAttribute("v", "\xE9&#x41;");
  doc.LinkEndChild(e);
  CScratchDir dir;
  const std::string path = dir.path("out.xml");
  dir.write("out.xml", "old content that is longer than the new one\n");
  std::string error;
  ASSERT_TRUE(kiv::saveTorvexFile(doc, path, error)) << error;
  EXPECT_EQ(readFile(path), printed(doc));
  EXPECT_EQ(entries(dir), 1);
}

TEST(TorvexSave, FailureLeavesNoFile) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlElement("e"));
  CScratchDir dir;
  std::filesystem::create_directory(dir.path("folder"));
  const std::string targets[] = {dir.path("missing/out.xml"), dir.path("folder")};
  for (const std::string& target : targets) {
    std::string error;
    EXPECT_FALSE(kiv::saveTorvexFile(doc, target, error)) << target;
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(entries(dir), 1) << target;
  }
}

}  // namespace
