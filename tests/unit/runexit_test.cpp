/*
 * Throws different things through torvex::statusOf and compares the status and the text on stdout,
 * then checks how torvex::queryFailure words a failed query with a statement at and just over the
 * length shown.
 */
#include "common/runexit.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common.h"
#include "common/statement.h"

namespace {

// Whatever escapes a program's body is reported and ends the run with
// status 1; the run's own end keeps its status and prints nothing more.
TEST(RunExit, WhateverEscapesTheBodyEndsWithStatus1) {
  struct CCase {
    std::function<void()> body;
    int status;
    std::string printed;
  };
  const std::vector<CCase> cases = {
      {[] { throw torvex::CRunExit(0); }, 0, ""},
      {[] { torvex::failRun("Could not load file x. Error='y'. Exiting.\n"); }, 1,
       "Could not load file x. Error='y'. Exiting.\n"},
      {[] {
         // The pushed entry is printed below the message on a line of its own, indented by three
         // blanks.
         kiv_exception e("inner");
         e.pushStack("outer");
         throw e;
       },
       1, "inner\n   outer\n"},
      {[] { throw std::bad_alloc(); }, 1, "Out of memory: the run cannot go on\n"},
      {[] { throw std::length_error("vector::reserve"); }, 1, "Unexpected failure: vector::reserve\n"},
      {[] { throw 42; }, 1, "Unexpected failure of an unknown kind\n"},
  };
  for (const CCase& c : cases) {
    testing::internal::CaptureStdout();
    const int status = torvex::statusOf(
        [&c](int, char**) {
          c.body();
          // Returned if the body comes back without throwing; no case expects 7, so a body that
          // fails to throw cannot pass.
          return 7;
        },
        0, nullptr);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
  }
}

TEST(QueryFailure, LongStatementIsCutWithTheBytesLeftOut) {
  // The limit is inclusive: a statement of exactly this many bytes is shown whole. With "tail"
  // added, the four bytes past the limit are dropped and counted in the message.
  const std::size_t shown = torvex::kShownStatementBytes;
  EXPECT_EQ(torvex::queryFailure(std::string(shown, 's'), "why\n"),
            "Error executing query " + std::string(shown, 's') + "\nwhy\n");
  EXPECT_EQ(torvex::queryFailure(std::string(shown, 's') + "tail", "why\n"),
            "Error executing query " + std::string(shown, 's') + "... (4 more bytes left out)\nwhy\n");
}

}  // namespace
