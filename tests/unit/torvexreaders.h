// Both ways of reading a Torvex file, each summed up as one text: how the
// read ended and every byte of the network it left, so that two reads can
// be compared whole.
#ifndef TESTS_UNIT_TORVEXREADERS_H
#define TESTS_UNIT_TORVEXREADERS_H

#include <cstdio>
#include <string>

#include "netxml2.h"
#include "torvexfileread.h"
#include "torvexsource.h"
#include "torvexstream.h"

// Every byte of a text, those outside printable ASCII as \xHH.
inline std::string visible(const std::string& s) {
  std::string out;
  for (const char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 32 && u < 127 && c != '\\') {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  return out;
}

inline std::string dataText(const CData& d) {
  std::string out = std::to_string(static_cast<int>(d.type())) + "[";
  for (int i = 0; i < d.size(); ++i) {
    double x = 0;
    std::string s;
    if (d.type() == CData::DOUBLE && d.get(x, i)) {
      char hex[64];
      std::snprintf(hex, sizeof hex, "%a", x);
      out += hex;
    } else if (d.type() == CData::STRING && d.get(s, i)) {
      out += "'" + visible(s) + "'";
    } else {
      out += visible(d.toString(i));
    }
    out += ",";
  }
  return out + "]";
}

inline std::string attributesText(const CAttributes& attributes) {
  std::string out;
  for (const CAttribute& a : attributes)
    out += " " + visible(const_cast<CAttribute&>(a).name()) + "=" + dataText(a.data());
  return out;
}

// The whole network: node sets, nodes, graphs and every stored entry.
inline std::string networkText(const CNetwork& net) {
  std::string out;
  for (const CNodeSet& ns : net.nodeSets()) {
    out += "nodeset " + std::to_string(static_cast<int>(ns.type())) + " '" + visible(ns.name()) + "' " +
           std::to_string(ns.size()) + "\n";
    for (const CNode& n : ns)
      out += " node '" + visible(n.id()) + "' '" + visible(n.title()) + "'" + attributesText(n.attributes()) + "\n";
  }
  for (const CGraph& g : net.graphs()) {
    out += "graph " + std::to_string(static_cast<int>(g.rowType())) + " " +
           std::to_string(static_cast<int>(g.colType())) + " '" + visible(g.name()) + "' " + std::to_string(g.rows()) +
           "x" + std::to_string(g.cols()) + (g.symmetric() ? " symmetric" : "") + (g.diagonal() ? " diagonal" : "") +
           "\n";
    for (index_type r = 0; r < g.rows(); ++r) {
      for (CGraph::const_iterator it = g.beginEdges(r); it != g.endEdges(r); ++it) {
        char value[64];
        std::snprintf(value, sizeof value, "%a", static_cast<double>(static_cast<float>(it->data())));
        out += " " + std::to_string(r) + "," + std::to_string(it->alter()) + "=" + value +
               attributesText(it->data().attr()) + "\n";
      }
    }
  }
  return out;
}

inline std::string refusalText(const kiv_exception& e) {
  std::string out = std::string("refused: ") + visible(e.what()) + "\n";
  for (const std::string& s : e.stack()) out += "  " + visible(s) + "\n";
  return out;
}

// The read of both programs before this reader: the whole file loaded,
// then the binder's get() on the loaded document.
inline std::string readByDocument(const std::string& bytes) {
  CTorvex binder;
  CNetwork net;
  std::string error;
  if (!kiv::loadTorvexText(bytes, binder.get(), error)) return "not loaded: " + visible(error) + "\n";
  std::string outcome = "read\n";
  try {
    binder.get(net);
  } catch (const kiv_exception& e) {
    outcome = refusalText(e);
  }
  return outcome + networkText(net);
}

// The stream reader, handed the bytes chunk bytes at a time.
inline std::string readByStream(const std::string& bytes, size_t chunk) {
  kiv::CTorvexStreamReaderT<CTorvex> reader;
  kiv::CTorvexSource source(bytes, chunk);
  CNetwork net;
  std::string error;
  if (!reader.read(source, net, error)) return "not loaded: " + visible(error) + "\n" + networkText(net);
  std::string outcome = "read\n";
  try {
    reader.throwRefusal();
  } catch (const kiv_exception& e) {
    outcome = refusalText(e);
  }
  return outcome + networkText(net);
}

#endif
