/*
 * Exports a sample store to XML, imports that file into an empty store, exports the result and
 * compares the two files as networks. Each file is read back into a network and flattened into
 * sorted lines of text, so that plain vector equality decides. An import alters some node
 * properties, so the expected network first goes through the same alterations.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dumpfixture.h"
#include "importfixture.h"
#include "netxml2.h"
#include "torvexfileread.h"

namespace {

using testimport::CScratchDir;
using teststore::CScratchDb;
using teststore::CToolRun;

// A file that cannot be read is recorded as a non-fatal failure: the function still goes on to
// return whatever network the binder yields.
CNetwork readNetwork(const std::string& path) {
  CTorvex binder;
  std::string error;
  if (!kiv::loadTorvexFile(path, binder.get(), error)) ADD_FAILURE() << "cannot read " << path << ": " << error;
  CNetwork net;
  binder.get(net);
  return net;
}

// Attributes are joined in container order, not sorted, so two edges with equal attributes in a
// different order give different lines.
std::string attributeText(const CAttributes& attributes) {
  std::string text;
  for (const CAttribute& a : attributes) text += " " + a.name() + "=" + a.data().toString(0);
  return text;
}

// One line per node property and per edge, sorted: the comparison does not
// depend on the order in which the store returns rows.
std::vector<std::string> contents(const CNetwork& net) {
  std::vector<std::string> lines;
  for (const CNodeSet& ns : net.nodeSets()) {
    for (const CNode& node : ns) {
      lines.push_back("node " + ns.name() + " " + node.id());
      for (const CAttribute& a : node.attributes())
        lines.push_back("node " + ns.name() + " " + node.id() + " " + a.name() + "=" + a.data().toString(0));
    }
  }
  // The graph's own id is left out of the line, so an edge that moved to another graph between the
  // same nodes goes unnoticed. A weight of 1 is written as 1.000000.
  for (const CGraph& g : net.graphs()) {
    const CNodeSet& rows = *net.getNodeSet(g.rowNodeSet());
    const CNodeSet& cols = *net.getNodeSet(g.colNodeSet());
    for (index_type r = 0; r < g.rows(); ++r)
      for (CGraph::const_iterator e = g.beginEdges(r); e != g.endEdges(r); ++e)
        lines.push_back("edge " + rows.node(r).id() + " " + cols.node(e->alter()).id() + " " +
                        std::to_string(static_cast<float>(e->data())) + attributeText(e->data().attr()));
  }
  // Duplicates stay in, so a node or edge stored twice makes the comparison fail.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What an import makes of an exported node: the description column holds the
// file's description as "(...), ", and a node without a name gets its
// identifier as its name, as every node inserted does.
void asImported(CNetwork& net) {
  for (CNodeSet::ID id : {CNodeSet::ID(kiv::MMP), CNodeSet::ID(kiv::MMK), CNodeSet::ID(kiv::MMR),
                          CNodeSet::ID(kiv::MMT), CNodeSet::ID(kiv::MMO), CNodeSet::ID(kiv::MML),
                          CNodeSet::ID(kiv::MME), CNodeSet::ID(kiv::MMACT), CNodeSet::ID(kiv::MMROL)}) {
    CNetwork::NodeSetIterator ns = net.getNodeSet(id);
    // A node class that the network lacks is passed over.
    if (ns == net.nodeSets().end()) continue;
    for (CNode& node : *ns) {
      CAttributes& attributes = node.attributes();
      CAttributes::AttribIterator description = attributes.find("description");
      // A description of "x" becomes "(x), ".
      if (description != attributes.end()) description->data() = CData("(" + description->data().toString(0) + "), ");
      if (attributes.find("name") == attributes.end()) attributes.add("name", CData(node.id()));
    }
  }
}

TEST(ImportRoundTrip, ExportImportExportKeepsTheNetwork) {
  CScratchDir dir;
  CScratchDb sample;
  CScratchDb empty(CScratchDb::TPL_EMPTY);
  const std::string first = dir.path() + "/first.xml";
  const std::string second = dir.path() + "/second.xml";

  CToolRun dump = teststore::runDump(sample, first);
  ASSERT_EQ(dump.status, 0) << dump.out;
  testimport::CImportRun load = testimport::importFile(empty.name(), first, {"-h", teststore::host()});
  ASSERT_EQ(load.status, 0) << load.out;
  dump = teststore::runDump(empty, second);
  ASSERT_EQ(dump.status, 0) << dump.out;

  CNetwork expected = readNetwork(first);
  // Taken before asImported changes the network in place, so these lines show the export as it was
  // written.
  const std::vector<std::string> exported = contents(expected);
  // The sample's own values stand in the first export.
  EXPECT_NE(std::find(exported.begin(), exported.end(),
                      "node Agent a_mira description=keeps the pattern book in C:\\guild\\books"),
            exported.end());
  asImported(expected);
  EXPECT_EQ(contents(readNetwork(second)), contents(expected));
}

}  // namespace
