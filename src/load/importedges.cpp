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

// The columns of edge that every insert sets from the edge itself.
struct CFixedColumns {
  int edgeType;
  std::vector<bool> ends;  // per column: the identifier or an end
};

CFixedColumns fixedColumns(const CColumnProbe& probe) {
  CFixedColumns fixed{probe.column("edgeType"), std::vector<bool>(static_cast<std::size_t>(probe.columns()), false)};
  for (const char* name : {"edgeID", "sourceID", "targetID"}) {
    const int col = probe.column(name);
    if (col >= 0) fixed.ends[static_cast<std::size_t>(col)] = true;
  }
  return fixed;
}

// The part of the edge insert that its properties give: the edge type, and
// for each property that resolves to a further column of edge, the column
// and the value; a column already given takes no second property. The
// properties that name the identifier or an end are kept to be reported.
struct CEdgeColumns {
  std::string edgeType;
  std::string columns;
  std::string values;
  std::vector<std::string> unused;
};

CEdgeColumns edgeColumns(PGconn* conn, const CColumnProbe& probe, const CFixedColumns& fixed,
                         const CAttributes& properties) {
  CEdgeColumns out;
  // "edgeType" itself wins over another spelling of the column, which
  // otherwise gives the type as the first of them has it.
  bool exactType = false;
  bool spelledType = false;
  std::vector<bool> taken(fixed.ends.size(), false);
  for (const CAttribute& property : properties) {
    const std::string name = property.name();
    const int col = probe.column(name);
    if (name == "edgeType" || (col >= 0 && col == fixed.edgeType)) {
      const bool exact = name == "edgeType";
      if (exact || (!exactType && !spelledType)) out.edgeType = property.data().toString(0);
      exactType = exactType || exact;
      spelledType = spelledType || !exact;
      continue;
    }
    if (col < 0) continue;
    const std::size_t c = static_cast<std::size_t>(col);
    if (fixed.ends[c]) {
      out.unused.push_back(name);
    } else if (!taken[c]) {
      taken[c] = true;
      out.columns += ", " + probe.quotedName(col);
      out.values += ", '" + escapeLiteral(conn, property.data().toString(0)) + "'";
    }
  }
  return out;
}

}  // namespace

void getEdges(PGconn* conn, const CNetwork& myNetwork, const CSettledIds& settled) {
  // Without the columns of edge no property could reach one: a refused probe
  // ends the run rather than store every edge without them.
  const CColumnProbe probe(conn, runQuery(conn, "select * from edge limit 1"));
  const CFixedColumns fixed = fixedColumns(probe);

  for (const CGraph& graph : myNetwork.graphs()) {
    const CNodeSet& rowSet = *myNetwork.getNodeSet(graph.rowNodeSet());
    const CNodeSet& colSet = *myNetwork.getNodeSet(graph.colNodeSet());
    const std::string srcType = EMM2nodeType(rowSet.type());
    const std::string targetType = EMM2nodeType(colSet.type());
    const std::string srcTypeLiteral = escapeLiteral(conn, srcType);
    const std::string targetTypeLiteral = escapeLiteral(conn, targetType);
    for (index_type r = 0; r < graph.rows(); ++r) {
      const std::string& srcID = settled.id(rowSet, r);
      const std::string srcLiteral = escapeLiteral(conn, srcID);
      for (CGraph::const_iterator e = graph.beginEdges(r); e != graph.endEdges(r); ++e) {
        const std::string& targetID = settled.id(colSet, e->alter());
        const std::string targetLiteral = escapeLiteral(conn, targetID);
        std::cout << srcLiteral << "\t" << srcType << "\t" << targetLiteral << "\t" << targetType << "\n";

        CEdgeColumns given = edgeColumns(conn, probe, fixed, e->data().attr());
        if (given.edgeType.empty()) given.edgeType = srcType + "2" + targetType;
        const std::string edgeID = escapeLiteral(conn, srcID + "_" + given.edgeType + "_" + targetID);
        const std::string edgeType = escapeLiteral(conn, given.edgeType);
        for (const std::string& name : given.unused)
          std::cout << "Property " << name << " of edge " << edgeID
                    << " is not stored: the edge's identifier and ends are set by the import\n";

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
