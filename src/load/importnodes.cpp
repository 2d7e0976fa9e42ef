#include "load/importnodes.h"

#include <iostream>
#include <utility>
#include <vector>

#include "common/runexit.h"
#include "load/columnprobe.h"
#include "load/importquery.h"

namespace torvex {
namespace load {

namespace {

// Renamings of one node before the import gives up: a store whose
// get_canonical keeps mapping the prefixed identifiers to nodes of other
// classes would otherwise be asked forever.
const int kMaxRenames = 16;

// The update that writes a node's properties into its class table. Each
// property selects at most one column, by the column its name resolves to;
// a column is assigned once, the key never, and description always, with
// the text gathered from the properties that have no column of their own.
std::string nodeUpdate(PGconn* conn, const std::string& tableName, const CColumnProbe& probe,
                       const CAttributes& properties, const std::string& escapedId) {
  const int key = probe.column("nodeid");
  const int description = probe.column("description");
  std::vector<bool> taken(static_cast<std::size_t>(probe.columns()), false);
  std::string fields;
  std::string other;
  for (const CAttribute& property : properties) {
    const std::string name = property.name();
    const std::string value = property.data().toString(0);
    const int col = probe.column(name);
    if (col < 0) {
      if (name != "nodetype") other += name + "=(" + value + "), ";
    } else if (col == description) {
      other += "(" + value + "), ";
    } else if (col == key) {
      // The key ties the class-table row to its node row.
    } else if (taken[static_cast<std::size_t>(col)]) {
      other += name + "=(" + value + "), ";
    } else {
      taken[static_cast<std::size_t>(col)] = true;
      fields += probe.quotedName(col) + "='" + escapeLiteral(conn, value) + "', ";
    }
  }
  return "update " + tableName + " set " + fields + " description='" + escapeLiteral(conn, other) + "' where nodeID='" +
         escapedId + "'";
}

}  // namespace

std::string EMM2nodeType(kiv::EMetaMatrix type) {
  switch (type) {
    case kiv::MMP: return "Agent";
    case kiv::MMK: return "Skill";
    case kiv::MMR: return "Resource";
    case kiv::MMT: return "Task";
    case kiv::MMO: return "Organization";
    case kiv::MML: return "Location";
    case kiv::MME: return "Event";
    case kiv::MMACT: return "Action";
    case kiv::MMROL: return "Role";
    default: return "";
  }
}

std::string setSource(PGconn* conn, const std::string& path) {
  const std::string name = escapeLiteral(conn, path);
  // The row just inserted: an earlier import of the same path has a row of
  // the same name.
  return runValueQuery(conn, "insert into document (name,type,filename,date) values ('" + name + "','file','" + name +
                                 "','1-1-1970') returning documentID");
}

std::string insertNode(PGconn* conn, const std::string& tableName, CNodeSet::iterator nodeIt) {
  const std::string table = escapeLiteral(conn, tableName);
  for (int renames = 0;; ++renames) {
    const std::string id = escapeLiteral(conn, nodeIt->id());
    std::cout << id << "\n";
    // The node found may be another one that the store names this node by
    // (an alias); it is then that node that the import links and updates.
    CResult found = runQuery(conn, "select nodetype, nodeID from node where nodeID=get_canonical('" + id + "')");
    if (PQntuples(found.get()) == 0) {
      runQuery(conn, "insert into node (nodeID,nodeType) values ('" + id + "','" + table + "')");
      runQuery(conn, "insert into " + tableName + " (nodeID, name) values ('" + id + "','" + id + "')");
      const std::string storeId = runValueQuery(conn, "select * from get_canonical('" + id + "')");
      std::cout << id << " **** " << storeId << "\n";
      return storeId;
    }
    if (tableName == PQgetvalue(found.get(), 0, 0)) return PQgetvalue(found.get(), 0, 1);
    if (renames == kMaxRenames)
      failRun("Node " + id + " of " + tableName + ": its identifier is still held by another class after " +
              std::to_string(kMaxRenames) + " renamings\n");
    nodeIt->setID(tableName + "_" + nodeIt->id());
  }
}

CSettledIds getNodes(PGconn* conn, const CNetwork& myNetwork, const std::string& documentID) {
  const std::string document = escapeLiteral(conn, documentID);
  CSettledIds settled;
  for (const CNodeSet& nodeSet : myNetwork.nodeSets()) {
    // Renamings change this copy only.
    CNodeSet work = nodeSet;
    const std::string tableName = EMM2nodeType(work.type());
    std::cout << tableName << "\n\n";
    for (CNodeSet::iterator it = work.begin(); it != work.end(); ++it) {
      const int position = static_cast<int>(it - work.begin());
      const std::string storeId = insertNode(conn, tableName, it);
      settled.settle(work.type(), position, nodeSet.node(position).id(), storeId);
      const std::string id = escapeLiteral(conn, storeId);
      runQuery(conn, "insert into node2document (nodeID, documentID) values ('" + id + "','" + document + "')");
      // The probe is sent for every node; its columns are quoted only
      // for a node that has properties to write.
      CResult columns = runQuery(conn, "select * from " + tableName + " where nodeID='" + id + "'");
      if (it->attributes().size() == 0) continue;
      const CColumnProbe probe(conn, std::move(columns));
      runQuery(conn, nodeUpdate(conn, tableName, probe, it->attributes(), id));
    }
  }
  return settled;
}

}  // namespace load
}  // namespace torvex
