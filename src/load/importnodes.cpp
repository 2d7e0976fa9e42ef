#include "load/importnodes.h"

#include <memory>
#include <string>
#include <vector>

#include "load/columnprobe.h"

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
struct CNodeUpdate {
  std::vector<std::string> pieces;
  std::vector<std::string> values;
};

CNodeUpdate nodeUpdate(const std::string& tableName, const CColumnProbe& probe, const CAttributes& properties,
                       const std::string& storeId) {
  const int key = probe.column("nodeid");
  const int description = probe.column("description");
  std::vector<bool> taken(static_cast<std::size_t>(probe.columns()), false);
  CNodeUpdate update;
  std::string piece = "update " + tableName + " set ";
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
      update.pieces.push_back(piece + probe.quotedName(col) + "=");
      update.values.push_back(value);
      piece = ", ";
    }
  }
  update.pieces.push_back(piece + " description=");
  update.values.push_back(other);
  update.pieces.push_back(" where nodeID=");
  update.values.push_back(storeId);
  update.pieces.push_back("");
  return update;
}

// The statements of the node pass that every class table shares, and those
// of one class table.
struct CNodeShapes {
  explicit CNodeShapes(CStatementPipeline& pipe)
      : lookup(pipe.shape({"select nodetype, nodeID from node where nodeID=get_canonical(", ")"})),
        insert(pipe.shape({"insert into node (nodeID,nodeType) values (", ",", ")"})),
        canonical(pipe.shape({"select * from get_canonical(", ")"})),
        link(pipe.shape({"insert into node2document (nodeID, documentID) values (", ",", ")"})) {}

  CStatementPipeline::Shape lookup;
  CStatementPipeline::Shape insert;
  CStatementPipeline::Shape canonical;
  CStatementPipeline::Shape link;
};

struct CClassShapes {
  CClassShapes(CStatementPipeline& pipe, const std::string& tableName)
      : insert(pipe.shape({"insert into " + tableName + " (nodeID, name) values (", ",", ")"})),
        probe(pipe.shape({"select * from " + tableName + " where nodeID=", ""})) {}

  CStatementPipeline::Shape insert;
  CStatementPipeline::Shape probe;
};

// Finds or inserts the node in its class table's class; returns the
// identifier under which the store holds it, which for a node found through
// an alias is the canonical one. An identifier that the store holds in
// another class is prefixed with the table name and looked up again, which
// changes the node's identifier. Each lookup, and the canonical identifier
// of a new node, decide what is sent next, so the pass waits for them.
std::string insertNode(CStatementPipeline& pipe, const CNodeShapes& shapes, const CClassShapes& classShapes,
                       const std::string& tableName, CNodeSet::iterator nodeIt) {
  for (int renames = 0;; ++renames) {
    const std::string& fileId = nodeIt->id();
    const std::string id = pipe.escape(fileId);
    pipe.print(id + "\n");
    // The node found may be another one that the store names this node by
    // (an alias); it is then that node that the import links and updates.
    const CResult found = pipe.answer(pipe.send(shapes.lookup, {fileId}, true)).result;
    if (PQntuples(found.get()) == 0) {
      pipe.send(shapes.insert, {fileId, tableName});
      pipe.send(classShapes.insert, {fileId, fileId});
      const std::string storeId = pipe.sendForValue(shapes.canonical, {fileId});
      pipe.print(id + " **** " + storeId + "\n");
      return storeId;
    }
    if (tableName == PQgetvalue(found.get(), 0, 0)) return PQgetvalue(found.get(), 0, 1);
    if (renames == kMaxRenames)
      pipe.endRun("Node " + id + " of " + tableName + ": its identifier is still held by another class after " +
                  std::to_string(kMaxRenames) + " renamings\n");
    nodeIt->setID(tableName + "_" + fileId);
  }
}

}  // namespace

std::string setSource(CStatementPipeline& pipe, const std::string& path) {
  // The row just inserted: an earlier import of the same path has a row of
  // the same name.
  return pipe.sendForValue(pipe.shape({"insert into document (name,type,filename,date) values (", ",'file',",
                                       ",'1-1-1970') returning documentID"}),
                           {path, path});
}

CSettledIds getNodes(CStatementPipeline& pipe, const CNetwork& myNetwork, const std::string& documentID) {
  const CNodeShapes shapes(pipe);
  CSettledIds settled;
  for (const CNodeSet& nodeSet : myNetwork.nodeSets()) {
    // Renamings change this copy only.
    CNodeSet work = nodeSet;
    const std::string tableName = EMM2nodeType(work.type());
    const CClassShapes classShapes(pipe, tableName);
    pipe.print(tableName + "\n\n");
    // The probe is sent for every node, and every one names the columns of
    // the table; the pass waits for the first one only.
    std::unique_ptr<CColumnProbe> columns;
    for (CNodeSet::iterator it = work.begin(); it != work.end(); ++it) {
      const int position = static_cast<int>(it - work.begin());
      const std::string storeId = insertNode(pipe, shapes, classShapes, tableName, it);
      settled.settle(work.type(), position, nodeSet.node(position).id(), storeId);
      pipe.send(shapes.link, {storeId, documentID});
      if (columns) {
        pipe.send(classShapes.probe, {storeId});
      } else {
        columns.reset(
            new CColumnProbe(pipe.connection(), pipe.answer(pipe.send(classShapes.probe, {storeId}, true)).result));
      }
      if (it->attributes().size() == 0) continue;
      const CNodeUpdate update = nodeUpdate(tableName, *columns, it->attributes(), storeId);
      pipe.send(pipe.shape(update.pieces), update.values);
    }
  }
  return settled;
}

}  // namespace load
}  // namespace torvex
