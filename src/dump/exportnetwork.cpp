#include "dump/exportnetwork.h"

#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <utility>

#include "common/runexit.h"
#include "common/statement.h"
#include "dump/exportview.h"
#include "dump/nodeindex.h"

namespace torvex {
namespace dump {

namespace {

const char* const NODE_TYPES = "SELECT * FROM nodetype";

std::string cell(const CResult& result, int row, int col) {
  return std::string(PQgetvalue(result.get(), row, col), static_cast<std::size_t>(PQgetlength(result.get(), row, col)));
}

// The number of the type's nodes in the view. A count that gives no row
// (a refused statement) ends the run rather than being read.
int countNodes(PGconn* conn, const std::string& nodeType) {
  const std::string table = storeTableName(nodeType);
  const std::string statement = "SELECT COUNT (" + table + ".nodeID) FROM " + table + ", " + dbView() + " where " +
                                table + ".nodeid=" + dbView() + ".nodeid";
  CResult result = requireStatus(conn, statement, {PGRES_TUPLES_OK});
  if (PQntuples(result.get()) < 1 || PQnfields(result.get()) < 1)
    failRun(queryFailure(statement, "the count gave no row\n"));
  return kiv::util::toInt(cell(result, 0, 0));
}

// Past 32767 a count is no graph dimension; addGraph then refuses the pair,
// since the node set is larger than the value it is given.
index_type dimension(int count) {
  return count > std::numeric_limits<index_type>::max() ? std::numeric_limits<index_type>::max()
                                                        : static_cast<index_type>(count);
}

// Indexes of the node sets, each built on first use. The node sets are
// complete before the first graph is added, so an index stays right.
class CNodeIndexes {
 public:
  explicit CNodeIndexes(const CNetwork& network) : _network(network) {}

  const CNodeIndex& of(kiv::EMetaMatrix type) {
    auto it = _indexes.find(type);
    if (it == _indexes.end()) it = _indexes.emplace(type, CNodeIndex(*_network.getNodeSet(CNodeSet::ID(type)))).first;
    return it->second;
  }

 private:
  const CNetwork& _network;
  std::map<kiv::EMetaMatrix, CNodeIndex> _indexes;
};

void loadEdges(PGconn* conn, const std::string& sourceType, const std::string& targetType, CGraph& graph,
               CNodeIndexes& indexes) {
  const std::string statement =
      "select * from (SELECT edgeID, sourceID, edge.edgeType, targetID, edgeStrength, edgeConfidence  "
      "FROM edge inner join edgetypes on edge.edgetype=edgetypes.edgetype WHERE sourcenodetype='" +
      escapeLiteral(conn, sourceType) + "' AND targetnodetype='" + escapeLiteral(conn, targetType) + "') as edg, " +
      dbView() + " d1, " + dbView() +
      " d2 where edg.sourceID=d1.nodeid and "
      "edg.targetID=d2.nodeid;";
  CResult result = requireStatus(conn, statement, {PGRES_TUPLES_OK});
  const CNodeIndex& rows = indexes.of(graph.rowType());
  const CNodeIndex& cols = indexes.of(graph.colType());
  std::string source, target;
  const int n = PQntuples(result.get());
  for (int r = 0; r < n; ++r) {
    source.assign(PQgetvalue(result.get(), r, 1));
    target.assign(PQgetvalue(result.get(), r, 3));
    const int s = rows.nodeIndex(source);
    const int t = cols.nodeIndex(target);
    if (s < 0 || t < 0) continue;
    CAttrEdge edge(kiv::util::decimalWeight(PQgetvalue(result.get(), r, 4)));
    edge.attr().add("edgeType", CData(cell(result, r, 2)));
    edge.attr().add("edgeStrength", CData(cell(result, r, 4)));
    edge.attr().add("edgeConfidence", CData(cell(result, r, 5)));
    graph.setEdge(static_cast<index_type>(s), static_cast<index_type>(t), std::move(edge));
  }
}

}  // namespace

kiv::EMetaMatrix nodeType2EMM(std::string nodeType) {
  static const std::pair<const char*, kiv::EMetaMatrix> names[] = {
      {"Agent", kiv::MMP}, {"Organization", kiv::MMO}, {"Location", kiv::MML},
      {"Task", kiv::MMT},  {"Event", kiv::MME},        {"Resource", kiv::MMR},
      {"Skill", kiv::MMK}, {"Role", kiv::MMROL},       {"Action", kiv::MMACT},
  };
  for (const auto& name : names)
    if (nodeType == name.first) return name.second;
  return kiv::MMNONE;
}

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

void getNodes(PGconn* conn, CNetwork* myNetwork) {
  CResult types = requireStatus(conn, NODE_TYPES, {PGRES_TUPLES_OK});
  for (int i = 0; i < PQntuples(types.get()); ++i) {
    const std::string type = cell(types, i, 0);
    std::cout << type << "\n";
    const std::string table = storeTableName(type);
    CResult rows = requireStatus(
        conn, "SELECT * FROM " + table + ", " + dbView() + " where " + table + ".nodeid=" + dbView() + ".nodeid",
        {PGRES_TUPLES_OK});
    CNetwork::NodeSetIterator nodes = myNetwork->addNodeSet(CNodeSet::ID(nodeType2EMM(type), type), 0);
    const int columns = PQnfields(rows.get());
    for (int r = 0; r < PQntuples(rows.get()); ++r) {
      CNode& node = *nodes->append(CNode(cell(rows, r, 0)));
      for (int c = 1; c < columns; ++c)
        if (PQgetlength(rows.get(), r, c) > 0) node.attributes().add(PQfname(rows.get(), c), CData(cell(rows, r, c)));
    }
    std::cout << nodes->size() << "\n";
  }
}

CNetwork::GraphIterator makeGraph(std::string sourceType, std::string targetType, PGconn* conn, CNetwork* myNetwork) {
  const IGraph::ID id(nodeType2EMM(sourceType), nodeType2EMM(targetType), std::string());
  CNetwork::GraphIterator g = myNetwork->getGraph(id);
  if (g != myNetwork->graphs().end()) return g;
  const int sourceCount = countNodes(conn, sourceType);
  const int targetCount = countNodes(conn, targetType);
  std::cout << sourceType << "\t" << targetType << "\t" << sourceCount << "\t" << targetCount << "\n";
  if (sourceCount == 0 || targetCount == 0) return myNetwork->graphs().end();
  try {
    return myNetwork->addGraph(id, dimension(sourceCount), dimension(targetCount));
  } catch (const kiv_exception& e) {
    std::cout << e.what();
    return myNetwork->graphs().end();
  }
}

void getEdges(PGconn* conn, CNetwork* myNetwork) {
  CResult types = requireStatus(conn, NODE_TYPES, {PGRES_TUPLES_OK});
  CNodeIndexes indexes(*myNetwork);
  const int n = PQntuples(types.get());
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const std::string sourceType = cell(types, i, 0);
      const std::string targetType = cell(types, j, 0);
      CNetwork::GraphIterator g = makeGraph(sourceType, targetType, conn, myNetwork);
      if (g != myNetwork->graphs().end()) loadEdges(conn, sourceType, targetType, *g, indexes);
    }
  }
}

}  // namespace dump
}  // namespace torvex
