// The network the Torvex benchmarks write and read: shaped like a
// full-store export (nodes over the nine node classes with three text
// attributes each; edges with the text properties edgeType, edgeStrength and
// edgeConfidence), the same for the same sizes.
#ifndef TORVEX_BENCHNETWORK_H
#define TORVEX_BENCHNETWORK_H

#include <cstdio>
#include <random>
#include <string>

#include "netxml2.h"
#include "torvexstream.h"

namespace bench {

const kiv::EMetaMatrix kClasses[] = {kiv::MMP, kiv::MMK, kiv::MMR,   kiv::MMT,  kiv::MMO,
                                     kiv::MML, kiv::MME, kiv::MMACT, kiv::MMROL};
const char* const kTypeNames[] = {"Agent",    "Skill", "Resource", "Task", "Organization",
                                  "Location", "Event", "Action",   "Role"};
const int kClassCount = 9;

// Node sets as the exporter names them, nodes with the columns it reads as
// properties, and edges spread at random over all ordered class pairs.
inline void buildNetwork(CNetwork& net, long nodes, long edges) {
  long id = 1;
  for (int c = 0; c < kClassCount; ++c) {
    const int n = static_cast<int>(nodes / kClassCount + (c < nodes % kClassCount ? 1 : 0));
    CNodeSet& ns = *net.addNodeSet(CNodeSet::ID(kClasses[c], kTypeNames[c]), n);
    for (int i = 0; i < n; ++i, ++id) {
      CNode& node = ns.node(i);
      node.id() = kiv::util::toString(static_cast<int>(id));
      node.attributes().add("nodeid", CData(node.id()));
      node.attributes().add("name", CData(std::string(kTypeNames[c]) + " number " + node.id()));
      node.attributes().add("description", CData("Drawn from source document " + kiv::util::toString(i % 977)));
    }
  }
  for (int r = 0; r < kClassCount; ++r)
    for (int c = 0; c < kClassCount; ++c)
      net.addGraph(IGraph::ID(kClasses[r], kClasses[c], ""),
                   static_cast<index_type>(net.getNodeSet(CNodeSet::ID(kClasses[r]))->size()),
                   static_cast<index_type>(net.getNodeSet(CNodeSet::ID(kClasses[c]))->size()));
  std::mt19937 rng(20240521);
  for (long e = 0; e < edges; ++e) {
    const int g = static_cast<int>(rng() % (kClassCount * kClassCount));
    CGraph& graph = net.graphs()[static_cast<std::size_t>(g)];
    const index_type row = static_cast<index_type>(rng() % static_cast<unsigned>(graph.rows()));
    const index_type col = static_cast<index_type>(rng() % static_cast<unsigned>(graph.cols()));
    const int strength = static_cast<int>(rng() % 100);
    CAttrEdge edge(static_cast<float>(strength) / 100.0f);
    edge.attr().add("edgeType", CData(std::string(kTypeNames[g / kClassCount]) + "2" + kTypeNames[g % kClassCount]));
    edge.attr().add("edgeStrength", CData(kiv::util::toString(strength / 100.0)));
    edge.attr().add("edgeConfidence", CData(kiv::util::toString(static_cast<int>(rng() % 10)) + "0"));
    graph.setEdge(row, col, edge);
  }
}

inline long countEdges(const CNetwork& net) {
  long n = 0;
  for (const CGraph& g : net.graphs())
    for (index_type r = 0; r < g.rows(); ++r) n += g.endEdges(r) - g.beginEdges(r);
  return n;
}

// Reads the file at path into net as the programs read it; a file that
// does not load is reported and false, a refusal is thrown.
inline bool streamRead(const std::string& path, CNetwork& net) {
  kiv::CTorvexStreamReaderT<CTorvex> reader;
  std::string error;
  if (!reader.read(path, net, error)) {
    std::printf("Could not load file %s. Error='%s'.\n", path.c_str(), error.c_str());
    return false;
  }
  reader.throwRefusal();
  return true;
}

}  // namespace bench

#endif
