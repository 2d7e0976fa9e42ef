/*
 * Passes byte strings to kiv::appendEscaped and compares the results: markup characters become
 * named entities, bytes outside printable ASCII become two-digit hex references.
 */
#include "torvexemitter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TorvexEscape, BytesAndReferences) {
  // An existing reference is kept if it has a small x, at least one hex digit and a semicolon:
  // &#x4a2F; stays, &#65; becomes &amp;#65;.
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

}  // namespace
