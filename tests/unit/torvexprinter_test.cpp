/*
 * Builds TinyXML documents and checks the printed text, first against TinyXML's own SaveFile and
 * then against literal bytes where quotes and escapes come in. The save tests then write through
 * kiv::saveTorvexFile, given a document or a print function, and count the entries of the scratch
 * folder to show that success leaves one file and failure leaves nothing new.
 */
#include "torvexprinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "files.h"
#include "netxmltest.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

namespace {

// Files in the folder.
long entries(const CScratchDir& dir) {
  // Does not descend, and counts a folder as one entry.
  return std::distance(std::filesystem::directory_iterator(dir.path("")), std::filesystem::directory_iterator());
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
  // The length of 3 is needed to keep the zero byte, where a plain literal would end at x.
  e->SetAttribute(std::string("c\xE9"), std::string("x\0y", 3));
  // The document takes ownership of the element and deletes it, here and in the tests below.
  doc.LinkEndChild(e);
  // A value with a double quote in it is put in single quotes, the others in double quotes; quotes
  // inside a value are escaped in either case.
  EXPECT_EQ(printed(doc), "<e a='say &quot;hi&quot;' b=\"it&apos;s\" c&#xE9;=\"x&#x00;y\" />\n");
}

TEST(TorvexSave, WritesThePrintedBytesAndReplaces) {
  TiXmlDocument doc;
  TiXmlElement* e = new TiXmlElement("e");
  e->SetAttribute("v", "\xE9&#x41;");
  doc.LinkEndChild(e);
  CScratchDir dir;
  const std::string path = dir.path("out.xml");
  // The old content is longer than the new, so a file overwritten without being cut would show a
  // leftover tail.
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
  // One target lies in a folder that does not exist, the other is itself a folder.
  const std::string targets[] = {dir.path("missing/out.xml"), dir.path("folder")};
  for (const std::string& target : targets) {
    std::string error;
    EXPECT_FALSE(kiv::saveTorvexFile(doc, target, error)) << target;
    EXPECT_NE(error.find(target), std::string::npos) << error;
    // The one entry is the folder made above; a temporary left behind would make it two.
    EXPECT_EQ(entries(dir), 1) << target;
  }
}

// A printer that gives up midway leaves neither the target nor a temporary
// file, and its failure reaches the caller unchanged.
TEST(TorvexSave, PrintFailureLeavesNoFile) {
  CScratchDir dir;
  const std::string path = dir.path("out.xml");
  std::string error;
  const auto print = [](std::ostream& out) {
    // Gives the stream a mebibyte before the throw, so the failure comes in the middle of the
    // output and not before it.
    out << std::string(1 << 20, 'x');
    throw kiv_exception("refused");
  };
  try {
    kiv::saveTorvexFile(print, path, error);
    // Reached if the exception was swallowed, whatever the call returned.
    ADD_FAILURE() << "no exception";
  } catch (const kiv_exception& e) {
    EXPECT_STREQ(e.what(), "refused");
  }
  EXPECT_EQ(entries(dir), 0);
}

}  // namespace
