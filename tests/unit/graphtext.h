// Graphs as short texts, for comparing what the matrix-file parsers read.
#ifndef TESTS_UNIT_GRAPHTEXT_H
#define TESTS_UNIT_GRAPHTEXT_H

#include <sstream>
#include <string>

#include "netxml2.h"

// Every edge as "row,col=weight", in row order, blank-separated.
inline std::string edgeText(const CGraph& g) {
  std::ostringstream out;
  for (index_type r = 0; r < g.rows(); ++r)
    for (auto it = g.beginEdges(r); it != g.endEdges(r); ++it)
      out << (out.tellp() > 0 ? " " : "") << r << "," << it->alter() << "=" << static_cast<float>(it->data());
  return out.str();
}

// "rows x cols:" and the edges.
inline std::string shape(const CGraph& g) {
  std::ostringstream out;
  out << g.rows() << "x" << g.cols() << ":";
  const std::string edges = edgeText(g);
  if (!edges.empty()) out << " " << edges;
  return out.str();
}

#endif
