/*
 * Runs writeExport under statusOf and checks the printed text, the exit status and what is left on
 * disk. A network that can be written must give the same bytes as CTorvex printing it; a refused
 * one must give status 1, the full chain of messages and an empty folder. Standard output is
 * captured around the run, so the capture has to start before it and end before the comparison.
 */
#include "dump/exportoutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/runexit.h"
#include "files.h"
#include "netxmltest.h"
#include "scratchdir.h"

using testsupport::CScratchDir;
using testsupport::readFile;

namespace {

// A network the writer refuses only once its node sets are written.
void refusedAtTheGraphs(CNetwork& net) {
  net.addGraph(IGraph::ID(kiv::MMK, kiv::MMK, ""), 1, 1)->setEdge(0, 0, CAttrEdge(1));
  net.addNodeSet(CNodeSet::ID(kiv::MMNONE), 0);
  net.addGraph(IGraph::ID(kiv::MMP, kiv::MMP, ""), 1, 1);
}

// What the run prints and leaves behind; a refusal is reported as such even
// where the file cannot be written.
TEST(ExportOutput, PrintsAndLeavesAsTheDocumentPathDid) {
  const std::string refusal =
      "Writing XML...\nappend() - could not create <networks> element\n"
      "   graphNodeSets() - could not create row or column nodeset for graph agent x agent\n"
      "   getNodeset() - could not map type 'none'\n";
  const struct {
    const char* what;
    bool bRefused;
    const char* output;
    std::string printed;
  } cases[] = {
      {"written", false, "out.xml", "Writing XML...\nDone\n"},
      {"refused", true, "out.xml", refusal},
      {"refused, output in a missing folder", true, "missing/out.xml", refusal},
  };
  for (const auto& c : cases) {
    CNetwork net;
    if (c.bRefused) refusedAtTheGraphs(net);
    // The name carries an ampersand and a byte outside ASCII, so the byte comparison below also
    // covers how such characters are written.
    net.addNodeSet(CNodeSet::ID(kiv::MMR, "R&D \xE9"), 2);
    CScratchDir dir;
    testing::internal::CaptureStdout();
    // The lambda itself can only return 0, so the 1 expected for a refusal has to come from
    // statusOf.
    const int status = torvex::statusOf(
        [&](int, char**) {
          torvex::dump::writeExport(net, dir.path(c.output));
          return 0;
        },
        0, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
    EXPECT_EQ(status, c.bRefused ? 1 : 0) << c.what;
    if (c.bRefused) {
      // A refused run leaves no partial output, and no missing folder is created either.
      EXPECT_TRUE(std::filesystem::is_empty(dir.path(""))) << c.what;
    } else {
      CTorvex binder;
      binder.set(net);
      EXPECT_EQ(readFile(dir.path(c.output)), printed(binder.get())) << c.what;
    }
  }
}

}  // namespace
