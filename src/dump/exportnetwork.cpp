#include "dump/exportnetwork.h"

#include <iostream>
#include <memory>
#include <vector>

#include "common/libraryfailure.h"
#include "common/statement.h"
#include "dump/copyrows.h"
#include "dump/edgesplit.h"
#include "dump/exportview.h"

namespace torvex {
namespace dump {

namespace {

std::string cell(const CResult& result, int row, int col) {
  return std::string(PQgetvalue(result.get(), row, col), static_cast<std::size_t>(PQgetlength(result.get(), row, col)));
}

// The edges of every pair of types whose two ends lie in the view, with the
// node types of the edge type's two ends, which tell the row's pair.
std::string edgeStatement() {
  return "COPY (select sourcenodetype, targetnodetype, sourceID, edgeType, targetID, edgeStrength, edgeConfidence "
         "from (SELECT edgeID, sourceID, edge.edgeType, targetID, edgeStrength, edgeConfidence, sourcenodetype, "
         "targetnodetype FROM edge inner join edgetypes on edge.edgetype=edgetypes.edgetype) as edg, " +
         exportRows() + " d1, " + exportRows() +
         " d2 where edg.sourceID=d1.nodeid and edg.targetID=d2.nodeid) TO STDOUT";
}

// The fields of the edge statement's rows, in its column order.
enum EEdgeField { F_SOURCE_TYPE, F_TARGET_TYPE, F_SOURCE, F_EDGE_TYPE, F_TARGET, F_STRENGTH, F_CONFIDENCE, F_COUNT };

// A NULL reads as the empty text, as a query's value does. A NULL type
// equals no type name, not even the empty one.
bool edgeRow(const std::vector<CCopyField>& fields, CEdgeRow& row) {
  if (fields.size() != F_COUNT || fields[F_SOURCE_TYPE].isNull || fields[F_TARGET_TYPE].isNull) return false;
  row = {fields[F_SOURCE_TYPE].text, fields[F_TARGET_TYPE].text, fields[F_SOURCE].text,    fields[F_EDGE_TYPE].text,
         fields[F_TARGET].text,      fields[F_STRENGTH].text,    fields[F_CONFIDENCE].text};
  return true;
}

}  // namespace

std::string storeTableName(const std::string& nodeType) {
  std::string quoted = "\"";
  for (char c : nodeType) {
    if (c >= 'A' && c <= 'Z')
      quoted += static_cast<char>(c - 'A' + 'a');
    else if (c == '"')
      quoted += "\"\"";
    else
      quoted += c;
  }
  return quoted + "\"";
}

NodeTypes getNodes(PGconn* conn, CNetwork* myNetwork) {
  CResult types = requireStatus(conn, "SELECT * FROM nodetype", {PGRES_TUPLES_OK});
  NodeTypes counted;
  for (int i = 0; i < PQntuples(types.get()); ++i) {
    const std::string type = cell(types, i, 0);
    std::cout << type << "\n";
    const std::string table = storeTableName(type);
    CResult rows = requireStatus(
        conn,
        "SELECT * FROM " + table + ", " + exportRows() + " where " + table + ".nodeid=" + exportRows() + ".nodeid",
        {PGRES_TUPLES_OK});
    CNetwork::NodeSetIterator nodes = myNetwork->addNodeSet(CNodeSet::ID(nodeType2EMM(type), type), 0);
    const int columns = PQnfields(rows.get());
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
      CNode& node = *nodes->append(CNode(cell(rows, r, 0)));
      for (int c = 1; c < columns; ++c)
        if (PQgetlength(rows.get(), r, c) > 0) node.attributes().add(PQfname(rows.get(), c), CData(cell(rows, r, c)));
    }
    std::cout << nodes->size() << "\n";
    counted.push_back({type, PQntuples(rows.get())});
  }
  return counted;
}

CNetwork::GraphIterator makeGraph(const CNodeType& source, const CNodeType& target, CNetwork* myNetwork,
                                  std::size_t& leftOut) {
  const IGraph::ID id(nodeType2EMM(source.name), nodeType2EMM(target.name), std::string());
  CNetwork::GraphIterator g = myNetwork->getGraph(id);
  if (g != myNetwork->graphs().end()) return g;
  std::cout << source.name << "\t" << target.name << "\t" << source.count << "\t" << target.count << "\n";
  if (source.count == 0 || target.count == 0) return myNetwork->graphs().end();
  try {
    // A count past the index bound is refused with its true value.
    return myNetwork->addGraph(id, source.count, target.count);
  } catch (const kiv_exception& e) {
    printLibraryFailure(std::cout, e);
    ++leftOut;
    return myNetwork->graphs().end();
  }
}

std::size_t getEdges(PGconn* conn, CNetwork* myNetwork, const NodeTypes& types) {
  // The statement goes out at the first pair that gets a graph, where a
  // failure of it shows after the same lines as a statement of that pair's
  // own would; its rows are read once every pair has its graph.
  std::unique_ptr<CCopyRows> rows;
  CEdgeSplit split(*myNetwork);
  std::size_t leftOut = 0;
  for (const CNodeType& source : types) {
    for (const CNodeType& target : types) {
      CNetwork::GraphIterator g = makeGraph(source, target, myNetwork, leftOut);
      if (g == myNetwork->graphs().end()) continue;
      if (!rows) rows = std::make_unique<CCopyRows>(conn, edgeStatement());
      split.addPair(source.name, target.name, static_cast<std::size_t>(g - myNetwork->graphs().begin()));
    }
  }
  if (!rows) return leftOut;
  CEdgeRow row;
  while (rows->next())
    if (edgeRow(rows->fields(), row)) split.place(row);
  return leftOut;
}

}  // namespace dump
}  // namespace torvex
