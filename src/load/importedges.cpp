#include "load/importedges.h"

#include <iostream>
#include <string>
#include <vector>

#include "load/columnprobe.h"
#include "load/importnodes.h"
#include "load/importquery.h"

namespace torvex {
namespace load {

namespace {

// The part of the edge insert that its properties give: for each property
// that resolves to a column of edge, the column and the value. The columns
// that every insert sets, and a column already given, take no property.
struct CEdgeColumns {
  std::string edgeType;
  std::string columns;
  std::string values;
};

CEdgeColumns edgeColumns(PGconn* conn, const CColumnProbe& probe, const std::vector<bool>& fixed,
                         const CAttributes& properties) {
  CEdgeColumns out;
  std::vector<bool> taken = fixed;
  for (const CAttribute& property : properties) {
    const std::string name = property.name();
    if (name == "edgeType") {
      out.edgeType = property.data().toString(0);
      continue;
    }
    const int col = probe.column(name);
    if (col < 0 || taken[static_cast<std::size_t>(col)]) continue;
    taken[static_cast<std::size_t>(col)] = true;
    out.columns += ", " + probe.quotedName(col);
    out.values += ", '" + escapeLiteral(conn, property.data().toString(0)) + "'";
  }
  return out;
}

}  // namespace

void getEdges(PGconn* conn, const CNetwork& myNetwork) {
  const CColumnProbe probe(conn, runPassedOver(conn, "select * from edge limit 1", PGRES_TUPLES_OK));
  std::vector<bool> fixed(static_cast<std::size_t>(probe.columns()), false);
  for (const char* name : {"edgeID", "sourceID", "targetID", "edgeType"}) {
    const int col = probe.column(name);
    if (col >= 0) fixed[static_cast<std::size_t>(col)] = true;
  }

  for (const CGraph& graph : myNetwork.graphs()) {
    const CNodeSet& rowSet = *myNetwork.getNodeSet(graph.rowNodeSet());
    const CNodeSet& colSet = *myNetwork.getNodeSet(graph.colNodeSet());
    const std::string srcType = EMM2nodeType(rowSet.type());
    const std::string targetType = EMM2nodeType(colSet.type());
    const std::string srcTypeLiteral = escapeLiteral(conn, srcType);
    const std::string targetTypeLiteral = escapeLiteral(conn, targetType);
    for (index_type r = 0; r < graph.rows(); ++r) {
      const std::string& srcID = rowSet.node(r).id();
      const std::string srcLiteral = escapeLiteral(conn, srcID);
      for (CGraph::const_iterator e = graph.beginEdges(r); e != graph.endEdges(r); ++e) {
        const std::string& targetID = colSet.node(e->alter()).id();
        const std::string targetLiteral = escapeLiteral(conn, targetID);
        std::cout << srcLiteral << "\t" << srcType << "\t" << targetLiteral << "\t" << targetType << "\n";

        CEdgeColumns given = edgeColumns(conn, probe, fixed, e->data().attr());
        if (given.edgeType.empty()) given.edgeType = srcType + "2" + targetType;
        const std::string edgeID = escapeLiteral(conn, srcID + "_" + given.edgeType + "_" + targetID);
        const std::string edgeType = escapeLiteral(conn, given.edgeType);

        CResult existing = runQuery(conn, "select edgeID from edge where edgeID='" + edgeID + "'");
        if (PQntuples(existing.get()) > 0) continue;
        CResult knownType = runQuery(conn, "select * from edgetypes where edgetype='" + edgeType + "'");
        if (PQntuples(knownType.get()) == 0)
          runQuery(conn,
                   "insert into edgetypes (edgetype, "
                   "sourcenodetype,targetnodetype) values ('" +
                       edgeType + "','" + srcTypeLiteral + "','" + targetTypeLiteral + "')");
        runPassedOver(conn,
                      "insert into edge (edgeID,sourceID,targetID,edgeType" + given.columns + ") values ('" + edgeID +
                          "', '" + srcLiteral + "', '" + targetLiteral + "', '" + edgeType + "'" + given.values + ")",
                      PGRES_COMMAND_OK);
      }
    }
  }
}

}  // namespace load
}  // namespace torvex
