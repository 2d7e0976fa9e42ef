// Placing the edge rows of every pair of node types, read by one statement,
// in the graphs of their pairs.
#ifndef TORVEX_EDGESPLIT_H
#define TORVEX_EDGESPLIT_H

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dump/nodeindex.h"
#include "netxml2.h"

namespace torvex {
namespace dump {

// One edge row with the node-type names of its edge type's two ends.
struct CEdgeRow {
  std::string_view sourceType;
  std::string_view targetType;
  std::string_view sourceId;
  std::string_view edgeType;
  std::string_view targetId;
  std::string_view strength;
  std::string_view confidence;
};

// The network ends as if each pair had read its own rows, the pairs one
// after the other in the order they were added: a later row for the same
// two nodes of a graph replaces the earlier one, and where two pairs load
// one graph, the later pair's row stays whatever the order of arrival.
class CEdgeSplit {
 public:
  // The network's node sets must be complete; nodes added later are not
  // found.
  explicit CEdgeSplit(CNetwork& network) : _network(network) {}

  // The pair of the two type names loads its rows into the network's graph
  // at position `graph`. Every pair is added before the first row.
  void addPair(const std::string& sourceType, const std::string& targetType, std::size_t graph);

  // Stores the row's edge in the graph of every pair of its two type names.
  // A row of no such pair, or with an end that is not in the node set of
  // its graph's class, is passed over.
  void place(const CEdgeRow& row);

 private:
  struct CFeed {
    int order;
    std::size_t graph;
  };

  int typeId(const std::string& name);
  const CNodeIndex& indexOf(kiv::EMetaMatrix type);
  // Whether the feed's row may replace what its graph holds at (s, t),
  // noting the feed as the cell's latest; only for graphs of several pairs.
  bool replaces(const CFeed& feed, int s, int t);

  CNetwork& _network;
  std::map<std::string, int, std::less<>> _typeIds;
  std::vector<std::vector<std::vector<CFeed>>> _feeds;  // by source and target type id
  std::vector<int> _pairsOfGraph;
  std::map<std::tuple<std::size_t, int, int>, int> _latestFeed;
  std::map<kiv::EMetaMatrix, CNodeIndex> _indexes;
  int _iPairs = 0;
  std::string _sText;
};

}  // namespace dump
}  // namespace torvex

#endif
