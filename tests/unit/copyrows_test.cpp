#include "dump/copyrows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace torvex::dump;

namespace {

typedef std::vector<std::optional<std::string>> Fields;

std::optional<Fields> decoded(std::string row) {
  std::vector<CCopyField> fields;
  if (!decodeCopyRow(&row[0], row.size(), fields)) return std::nullopt;
  Fields texts;
  for (const CCopyField& f : fields)
    texts.push_back(f.isNull ? std::nullopt : std::optional<std::string>(std::string(f.text)));
  return texts;
}

TEST(CopyRows, DecodesTheTextFormatInPlace) {
  const std::string n("\0", 1);
  const struct {
    std::string row;
    std::optional<Fields> fields;  // nullopt: refused
  } cases[] = {
      {"a\tbc\t", Fields{"a", "bc", ""}},
      {"", Fields{""}},
      {"\t", Fields{"", ""}},
      // NULL is the whole field \N; an escaped backslash before N is text.
      {"\\N\t\\N", Fields{std::nullopt, std::nullopt}},
      {"\\\\N\tx\\N\t\\Nx", Fields{"\\N", "xN", "Nx"}},
      {"\\b\\f\\n\\r\\t\\v\\\\", Fields{"\b\f\n\r\t\v\\"}},
      {"\\q\\'\\\"", Fields{"q'\""}},
      {"\\101\\0\\7x\\0101", Fields{"A" + n + "\ax" + "\b1"}},
      {"\\x41\\x4\\x4g\\xZ", Fields{"A\x04\x04gxZ"}},
      {"\xE9\x01 \x7F", Fields{"\xE9\x01 \x7F"}},
      // An escaped tab, written either way, does not end its field.
      {"tab\\tin\tone\\\ttoo", Fields{"tab\tin", "one\ttoo"}},
      // The format never ends a field in a lone backslash.
      {"\\", std::nullopt},
      {"a\t\\", std::nullopt},
      {"\\\\\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decoded(c.row), c.fields) << c.row;
}

}  // namespace
