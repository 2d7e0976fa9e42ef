#include "dump/exportnetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace torvex;
using namespace torvex::dump;

namespace {

TEST(ExportLoad, NodeTypeNamesMapExactly) {
  const std::vector<std::pair<std::string, kiv::EMetaMatrix>> cases = {
      {"Agent", kiv::MMP},
      {"Skill", kiv::MMK},
      {"Resource", kiv::MMR},
      {"Task", kiv::MMT},
      {"Organization", kiv::MMO},
      {"Location", kiv::MML},
      {"Event", kiv::MME},
      {"Action", kiv::MMACT},
      {"Role", kiv::MMROL},
      // Compared case-sensitively, and the class word is no type name.
      {"agent", kiv::MMNONE},
      {"AGENT", kiv::MMNONE},
      {"knowledge", kiv::MMNONE},
      {"Agent ", kiv::MMNONE},
      {"", kiv::MMNONE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nodeType2EMM(c.first), c.second) << c.first;
    // And back: each of the nine classes to its one name.
    if (c.second != kiv::MMNONE) {
      EXPECT_EQ(EMM2nodeType(c.second), c.first);
    }
  }
  EXPECT_EQ(EMM2nodeType(kiv::MMNONE), "");
}

TEST(ExportLoad, TableNamesAreQuotedIdentifiers) {
  // Lowering, doubling of inner quotes and the enclosing quotes combine: My"Type becomes my""type
  // between quotes. A name holding a quote and a semicolon thus stays one identifier.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Agent", "\"agent\""},
      {"Organization", "\"organization\""},
      {"My\"Type", "\"my\"\"type\""},
      {"a\"; drop table node; --", "\"a\"\"; drop table node; --\""},
      {"O'Brien", "\"o'brien\""},
      // Only A to Z are lowered; other bytes stay as they are.
      {"Caf\xC9", "\"caf\xC9\""},
  };
  for (const auto& c : cases) EXPECT_EQ(storeTableName(c.first), c.second) << c.first;
}

}  // namespace
