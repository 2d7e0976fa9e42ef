/*
 * Sorts edge rows arriving in mixed order into the graphs of their type pairs. addPair numbers the
 * type names and records in _feeds, by source and target number, which graph a pair loads and its
 * place in the order. place looks up a row's feeds there, finds both nodes through indexes built
 * on first use, and sets the edge unless a later pair already holds that cell.
 */
#include "dump/edgesplit.h"

#include <utility>

namespace torvex {
namespace dump {

namespace {

const std::string kEdgeType = "edgeType";
const std::string kEdgeStrength = "edgeStrength";
const std::string kEdgeConfidence = "edgeConfidence";

}  // namespace

int CEdgeSplit::typeId(const std::string& name) {
  auto it = _typeIds.find(name);
  if (it != _typeIds.end()) return it->second;
  const int id = static_cast<int>(_typeIds.size());
  _typeIds.emplace(name, id);
  // Keeps the table square: going from two types to three, both old rows gain a third cell and a
  // third row of three empty cells is added.
  for (auto& targets : _feeds) targets.resize(_typeIds.size());
  _feeds.resize(_typeIds.size(), std::vector<std::vector<CFeed>>(_typeIds.size()));
  return id;
}

void CEdgeSplit::addPair(const std::string& sourceType, const std::string& targetType, std::size_t graph) {
  const int s = typeId(sourceType);
  const int t = typeId(targetType);
  _feeds[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)].push_back({_iPairs++, graph});
  if (_pairsOfGraph.size() <= graph) _pairsOfGraph.resize(graph + 1);
  ++_pairsOfGraph[graph];
}

const CNodeIndex& CEdgeSplit::indexOf(kiv::EMetaMatrix type) {
  auto it = _indexes.find(type);
  // The index is built at the first row that needs it and then kept, which is why the node sets
  // must be complete by then.
  if (it == _indexes.end()) it = _indexes.emplace(type, CNodeIndex(*_network.getNodeSet(CNodeSet::ID(type)))).first;
  return it->second;
}

bool CEdgeSplit::replaces(const CFeed& feed, int s, int t) {
  auto cell = _latestFeed.emplace(std::make_tuple(feed.graph, s, t), feed.order).first;
  // If pair 2 filled the cell first, a row of pair 0 is refused. Equal orders pass, so a pair's
  // later row replaces its own earlier one.
  if (feed.order < cell->second) return false;
  cell->second = feed.order;
  return true;
}

void CEdgeSplit::place(const CEdgeRow& row) {
  // The store compares text by its bytes, so the split by name does too.
  auto source = _typeIds.find(row.sourceType);
  auto target = _typeIds.find(row.targetType);
  // Looked up with find, not typeId, so an unknown name adds no type to the table.
  if (source == _typeIds.end() || target == _typeIds.end()) return;
  const std::vector<CFeed>& feeds =
      _feeds[static_cast<std::size_t>(source->second)][static_cast<std::size_t>(target->second)];
  if (feeds.empty()) return;
  for (const CFeed& feed : feeds) {
    CGraph& graph = _network.graphs()[feed.graph];
    const int s = indexOf(graph.rowType()).nodeIndex(row.sourceId);
    const int t = indexOf(graph.colType()).nodeIndex(row.targetId);
    if (s < 0 || t < 0) continue;
    // A graph fed by one pair skips the bookkeeping, since there the last row to arrive is the one
    // to keep.
    if (_pairsOfGraph[feed.graph] > 1 && !replaces(feed, s, t)) continue;
    CAttrEdge edge(kiv::util::decimalWeight(_sText.assign(row.strength)));
    edge.attr().add(kEdgeType, CData(_sText.assign(row.edgeType)));
    edge.attr().add(kEdgeStrength, CData(_sText.assign(row.strength)));
    edge.attr().add(kEdgeConfidence, CData(_sText.assign(row.confidence)));
    graph.setEdge(static_cast<index_type>(s), static_cast<index_type>(t), std::move(edge));
  }
}

}  // namespace dump
}  // namespace torvex
