#include "dump/grownnetwork.h"

#include <iostream>
#include <string>

#include "common/statement.h"
#include "common/zerobyte.h"
#include "dump/exportview.h"

namespace torvex {
namespace dump {

void requireStorableSeed(const CNetwork& seed) {
  for (const CNodeSet& nodes : seed.nodeSets())
    for (int i = 0; i < nodes.size(); ++i)
      if (holdsZero(nodes.node(i).id()))
        refuseZeroByte("Node " + reportedNodeName(nodes, i), "its identifier", "nothing was exported");
}

void getFullNet(PGconn* conn, const CNetwork* myNetwork) {
  std::cout << "\nWriting Network Query....\n";
  // One list, whose cost the store keeps linear in its length, as it does
  // not for a chain of conditions. Without a seed the list is empty, which
  // the store refuses.
  std::string statement = "create temporary view fullnetwork_internal as select * from node where nodeid IN (";
  const char* separator = "";
  for (const CNodeSet& nodes : myNetwork->nodeSets()) {
    for (const CNode& node : nodes) {
      statement += separator;
      statement += "'" + escapeLiteral(conn, node.id()) + "'";
      separator = ",";
    }
  }
  statement += ")";
  requireStatus(conn, statement, {PGRES_COMMAND_OK});
  std::cout << "Done\n"
            << "\nCreating Export View....\n";
  requireStatus(conn, "create temporary view " + dbView() + " as SELECT nodeid FROM fullnetwork(1)",
                {PGRES_COMMAND_OK});
  // fullnetwork grows the network anew each time the view is read, and the
  // loading reads it once for every node type and twice for the edges.
  readOnce(conn);
  std::cout << "Done\n";
}

}  // namespace dump
}  // namespace torvex
