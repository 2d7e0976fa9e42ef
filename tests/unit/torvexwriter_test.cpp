/*
 * Checks that writing a network straight to a stream gives the same bytes, or the same failure, as
 * building a document and printing it. throughDocument and throughStream each reduce one path to
 * an Outcome, and expectSamePrint compares these for the writers with and without edge properties.
 * Networks come from a table of hand-built shapes and from CRandomNetwork, which builds one from a
 * seed. The random test also counts how many networks were written and how many refused, so that
 * neither kind goes untested.
 */
#include "torvexwriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "netxml2.h"
#include "netxmltest.h"

using namespace kiv;

namespace {

// What one path makes of a network: the bytes, or the failure with its stack.
struct Outcome {
  // Assigned as the last step of either path, so it stays empty when that path throws.
  std::string bytes;
  // Never empty in use: without an exception its first entry is "<no kiv_exception>", which the
  // random test reads to tell written networks from refused ones.
  std::vector<std::string> failure;
};

template <class Binder>
Outcome throughDocument(const CNetwork& net) {
  Outcome o;
  Binder binder;
  o.failure = failureOf([&] {
    binder.set(net);
    o.bytes = printed(binder.get());
  });
  return o;
}

template <class Writer>
Outcome throughStream(const CNetwork& net) {
  Outcome o;
  Writer writer;
  o.failure = failureOf([&] {
    // The stream lives inside the lambda, so whatever was written before a throw is dropped with
    // it. Two failing paths therefore compare by their failure alone, not by how far the output
    // got.
    std::ostringstream out;
    writer.write(out, net);
    o.bytes = out.str();
  });
  return o;
}

// Both writers, with and without edge properties, against their documents;
// the check before writing refuses what writing refuses.
void expectSamePrint(const CNetwork& net, const std::string& what) {
  const Outcome doc = throughDocument<CTorvex>(net);
  const Outcome stream = throughStream<CTorvexWriter>(net);
  EXPECT_EQ(stream.failure, doc.failure) << what;
  // Uses a fresh writer and no output at all, yet has to report the same failure, stack included,
  // as the full document path.
  EXPECT_EQ(failureOf([&] { CTorvexWriter().check(net); }), doc.failure) << what;
  EXPECT_EQ(stream.bytes, doc.bytes) << what;
  // The plain pair is compared only with each other, since a network can fare differently once
  // edge properties are left out.
  const Outcome plainDoc = throughDocument<CNetXmlT<CNetwork> >(net);
  const Outcome plainStream = throughStream<CTorvexWriterT<CNetwork> >(net);
  EXPECT_EQ(plainStream.failure, plainDoc.failure) << what;
  EXPECT_EQ(plainStream.bytes, plainDoc.bytes) << what;
}

CAttrEdge edgeWith(float x, const std::string& name, CData value) {
  CAttrEdge e(x);
  e.attr().add(name, std::move(value));
  return e;
}

// A graph set into the network as it is, with classes that may have no node set.
void pushGraph(CNetwork& net, const IGraph::ID& id, index_type rows, index_type cols) {
  CGraph g;
  g.id(id);
  g.resize(rows, cols);
  // The edge goes into the last row, first column: a 3 by 2 graph gets it at (2, 0). Without the
  // size check a graph of 0 rows would be given row -1.
  if (rows > 0 && cols > 0) g.setEdge(static_cast<index_type>(rows - 1), 0, CAttrEdge(1.5f));
  net.graphs().push_back(g);
}

// Networks the random ones reach only by chance.
TEST(TorvexStreamWriter, SameAsDocumentForShapesOfNote) {
  const struct {
    const char* what;
    std::function<void(CNetwork&)> build;
  } cases[] = {
      {"an edge refused in a graph before a refused lookup",
       [](CNetwork& net) {
         // Two reasons to refuse in one network: the empty attribute value here and the graph over
         // MMP below. Both paths must name the same one first.
         net.addGraph(IGraph::ID(MMK, MMK, "first"), 1, 1)->setEdge(0, 0, edgeWith(1, "bad", CData()));
         net.addNodeSet(CNodeSet::ID(MMNONE), 0);
         net.addGraph(IGraph::ID(MMP, MMP, ""), 1, 1);
       }},
      {"a lookup refused after graphs that are written",
       [](CNetwork& net) {
         net.addGraph(IGraph::ID(MMK, MMK, ""), 2, 2)->setEdge(1, 0, CAttrEdge(2));
         net.addNodeSet(CNodeSet::ID(MMNONE), 0);
         net.addGraph(IGraph::ID(MMP, MMK, ""), 1, 2);
       }},
      {"graphs whose classes have no node set get numbered ones",
       [](CNetwork& net) {
         net.addNodeSet(CNodeSet::ID(MMP), 1);
         // Sizes agree between graphs that share a class: MMT has 3 and MMR 2 here, and again in
         // the transposed graph two lines down.
         pushGraph(net, IGraph::ID(MMT, MMR, "tr"), 3, 2);
         pushGraph(net, IGraph::ID(MME, MME, ""), 2, 2);
         pushGraph(net, IGraph::ID(MMR, MMT, ""), 2, 3);
         pushGraph(net, IGraph::ID(MML, MML, ""), 0, 0);
       }},
      {"a numbered set of class none",
       [](CNetwork& net) {
         pushGraph(net, IGraph::ID(MMP, MMNONE, ""), 1, 1);
         pushGraph(net, IGraph::ID(MMK, MMK, ""), 1, 1);
       }},
      {"a class without a word",
       [](CNetwork& net) {
         net.addNodeSet(CNodeSet::ID(MMP), 1);
         pushGraph(net, IGraph::ID(MMP, MMALL, ""), 1, 1);
       }},
      {"a node set shrunk under its graph",
       [](CNetwork& net) {
         // The edge sits in the last row, the first to be left without a node when the row set
         // gets shorter.
         net.addGraph(IGraph::ID(MMP, MMK, ""), 3, 2)->setEdge(2, 1, CAttrEdge(1));
         net.getNodeSet(CNodeSet::ID(MMP))->remove(0);
       }},
  };
  for (const auto& c : cases) {
    CNetwork net;
    c.build(net);
    expectSamePrint(net, c.what);
  }
}

// Random networks of awkward content.
class CRandomNetwork {
 public:
  // The seed fixes the sequence of draws, so a failing seed can be run again. The network it
  // yields may still differ between standard libraries, because std::shuffle is free in how it
  // uses the generator.
  explicit CRandomNetwork(unsigned seed) : _rng(seed) {}

  void build(CNetwork& net) {
    const EMetaMatrix classes[] = {MMP, MMK, MMR, MMT, MMO, MML, MME, MMACT, MMROL, MMNONE};
    std::vector<EMetaMatrix> order(std::begin(classes), std::end(classes));
    std::shuffle(order.begin(), order.end(), _rng);
    // Keeps the first 0 to 4 of the shuffled classes, so no class occurs twice.
    order.resize(pick(5));
    for (EMetaMatrix type : order) {
      CNodeSet& ns = *net.addNodeSet(CNodeSet::ID(type, chance(3) ? text() : std::string()), pick(5));
      for (CNode& n : ns) {
        if (chance(40)) n.id().clear();
        if (chance(4)) n.id() = text();
        if (chance(2)) n.title() = text();
        attributes(n.attributes());
      }
    }
    // Without node sets there can be no graphs: choosing a class from an empty list would call
    // pick(0), a division by zero.
    for (int g = order.empty() ? 0 : pick(5); g > 0; --g) {
      const EMetaMatrix row = order[static_cast<std::size_t>(pick(static_cast<int>(order.size())))];
      const EMetaMatrix col = order[static_cast<std::size_t>(pick(static_cast<int>(order.size())))];
      const CNodeSet& rows = *net.getNodeSet(CNodeSet::ID(row));
      const CNodeSet& cols = *net.getNodeSet(CNodeSet::ID(col));
      CGraph& graph = *net.addGraph(IGraph::ID(row, col, chance(2) ? text() : std::string()),
                                    static_cast<index_type>(rows.size()), static_cast<index_type>(cols.size()));
      // Also keeps pick from being called with 0 rows or columns in the loop below.
      if (graph.rows() == 0 || graph.cols() == 0 || chance(4)) continue;  // a graph without edges
      for (int e = pick(6); e > 0; --e) {
        CAttrEdge edge(weight());
        attributes(edge.attr());
        graph.setEdge(static_cast<index_type>(pick(graph.rows())), static_cast<index_type>(pick(graph.cols())), edge);
      }
    }
  }

 private:
  // Gives 0 to n - 1; n must be above zero.
  int pick(int n) { return static_cast<int>(_rng() % static_cast<unsigned>(n)); }
  bool chance(int oneIn) { return pick(oneIn) == 0; }

  // Pieces can join into something none of them is alone: "&#x", "a" and ";" in a row make the
  // reference "&#xa;".
  std::string text() {
    static const char* const pieces[] = {"a", "Zed", "&",    "&#x41;", "&#x",  "&#x4a2F;", ";",    "<",     ">", "\"",
                                         "'", "\t",  "\r\n", "\x01",   "\x7f", "\xe9",     "\xff", "&amp;", " ", "]]>"};
    std::string s;
    for (int n = pick(6); n > 0; --n) {
      if (chance(8))
        s += std::string(1, '\0');
      else
        s += pieces[pick(static_cast<int>(sizeof pieces / sizeof *pieces))];
    }
    if (chance(10)) s += std::string(130, static_cast<char>(pick(256)));
    return s;
  }

  float weight() {
    static const float special[] = {0.0f, -0.0f, 1e6f, -1.25f, 1e-5f, 3.4e38f, std::numeric_limits<float>::infinity()};
    if (chance(3)) return special[pick(static_cast<int>(sizeof special / sizeof *special))];
    // The cast to int comes before the subtraction, which would wrap around in unsigned
    // arithmetic. A draw of 150000 gives 50000 / 7, about 7142.857, so most results need rounding
    // when printed.
    return static_cast<float>(static_cast<int>(_rng() % 200001) - 100000) / 7.0f;
  }

  CData value() {
    switch (pick(7)) {
      case 0: return CData(static_cast<short>(pick(65536) - 32768));
      case 1: return CData(static_cast<int>(_rng()));
      case 2: return CData(static_cast<double>(static_cast<int>(_rng())) / 1024.0);
      case 3: return CData(std::vector<int>{pick(100), pick(100), pick(100)});
      // An empty value turns up in about 1 of 210 draws, 1/7 times 1/30.
      case 4: return chance(30) ? CData() : CData(text());
      default: return CData(text());
    }
  }

  void attributes(CAttributes& attributes) {
    static const char* const names[] = {"id", "title", "ID", "Title", "edgeType", ""};
    // pick(6) must match the number of names above.
    for (int n = pick(4); n > 0; --n) attributes.add(chance(2) ? std::string(names[pick(6)]) : text(), value());
  }

  std::mt19937 _rng;
};

TEST(TorvexStreamWriter, SameAsDocumentForRandomNetworks) {
  int written = 0;
  int refused = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    CNetwork net;
    CRandomNetwork(seed).build(net);
    expectSamePrint(net, "seed " + std::to_string(seed));
    (throughDocument<CTorvex>(net).failure.front() == "<no kiv_exception>" ? written : refused) += 1;
  }
  // Both kinds of network must come up, or the comparison proves little.
  EXPECT_GT(written, 80);
  EXPECT_GT(refused, 20);
}

}  // namespace
