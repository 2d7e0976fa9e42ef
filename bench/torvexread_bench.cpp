// Writes a network shaped like a full-store export as a Torvex file and
// reads it back into a network, at full size (100,000 nodes over the nine
// node classes, three text attributes each; 1,000,000 edges with the text
// properties edgeType, edgeStrength and edgeConfidence) and at a tenth of
// it. Reports the time of each step and the peak memory. Writing and reading
// each run in a child process of their own, so that each peak is its own.
//
// Usage: torvexread_bench [nodes edges]   (default 100000 1000000)

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#include "childrun.h"
#include "netxml2.h"
#include "torvexloader.h"
#include "torvexprinter.h"

using namespace kiv;

namespace {

const EMetaMatrix kClasses[] = {MMP, MMK, MMR, MMT, MMO, MML, MME, MMACT, MMROL};
const char* const kTypeNames[] = {"Agent",    "Skill", "Resource", "Task", "Organization",
                                  "Location", "Event", "Action",   "Role"};
const int kClassCount = 9;

typedef std::chrono::steady_clock Clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Node sets as the exporter names them, nodes with the columns it reads as
// properties, and edges spread at random over all ordered class pairs.
void buildNetwork(CNetwork& net, long nodes, long edges) {
  long id = 1;
  for (int c = 0; c < kClassCount; ++c) {
    const int n = static_cast<int>(nodes / kClassCount + (c < nodes % kClassCount ? 1 : 0));
    CNodeSet& ns = *net.addNodeSet(CNodeSet::ID(kClasses[c], kTypeNames[c]), n);
    for (int i = 0; i < n; ++i, ++id) {
      CNode& node = ns.node(i);
      node.id() = util::toString(static_cast<int>(id));
      node.attributes().add("nodeid", CData(node.id()));
      node.attributes().add("name", CData(std::string(kTypeNames[c]) + " number " + node.id()));
      node.attributes().add("description", CData("Drawn from source document " + util::toString(i % 977)));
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
    edge.attr().add("edgeStrength", CData(util::toString(strength / 100.0)));
    edge.attr().add("edgeConfidence", CData(util::toString(static_cast<int>(rng() % 10)) + "0"));
    graph.setEdge(row, col, edge);
  }
}

long countEdges(const CNetwork& net) {
  long n = 0;
  for (const CGraph& g : net.graphs())
    for (index_type r = 0; r < g.rows(); ++r) n += g.endEdges(r) - g.beginEdges(r);
  return n;
}

// Runs f in a child process; returns its peak resident set in bytes, or -1
// when it failed.
template <class F>
double inChild(F f) {
  try {
    const bench::CChildRun run = bench::runInChild([&](int) { return f() ? 0 : 1; });
    return run.status == 0 ? run.peakBytes() : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

struct Figures {
  double readSeconds;
  double readPeak;
  double writeSeconds;
};

Figures run(const std::string& path, long nodes, long edges) {
  std::printf("== %ld nodes, %ld edges\n", nodes, edges);
  Figures f = {0, 0, 0};
  // The timings travel from the children through a file beside the data.
  const std::string times = path + ".times";
  const double writePeak = inChild([&] {
    CNetwork net;
    Clock::time_point t0 = Clock::now();
    buildNetwork(net, nodes, edges);
    const double build = since(t0);
    t0 = Clock::now();
    CTorvex binder;
    binder.set(net);
    const double set = since(t0);
    t0 = Clock::now();
    std::string error;
    if (!saveTorvexFile(binder.get(), path, error)) {
      std::printf("cannot save: %s\n", error.c_str());
      return false;
    }
    const double save = since(t0);
    std::printf("  network built in %.2f s: %ld edges stored\n", build, countEdges(net));
    std::printf("  write: document %.2f s, file %.2f s, together %.2f s\n", set, save, set + save);
    FILE* out = std::fopen(times.c_str(), "w");
    std::fprintf(out, "%f\n", set + save);
    std::fclose(out);
    return true;
  });
  struct stat st;
  stat(path.c_str(), &st);
  std::printf("  file %.1f MB; writing peak (network included) %.0f MB\n", st.st_size / 1e6, writePeak / 1e6);

  f.readPeak = inChild([&] {
    Clock::time_point t0 = Clock::now();
    CNetwork net;
    double load, set;
    {
      TiXmlDocument doc;
      std::string error;
      if (!loadTorvexFile(path, doc, error)) {
        std::printf("Could not load file %s. Error='%s'.\n", path.c_str(), error.c_str());
        return false;
      }
      load = since(t0);
      t0 = Clock::now();
      CTorvex binder;
      binder.set(doc);
      set = since(t0);
      doc.Clear();  // the caller's copy is no longer needed
      t0 = Clock::now();
      binder.get(net);
    }
    const double get = since(t0);
    std::printf("  read: load %.2f s, copy %.2f s, network %.2f s, together %.2f s; %ld edges read\n", load, set, get,
                load + set + get, countEdges(net));
    FILE* out = std::fopen(times.c_str(), "a");
    std::fprintf(out, "%f\n", load + set + get);
    std::fclose(out);
    return true;
  });
  FILE* in = std::fopen(times.c_str(), "r");
  if (!in || std::fscanf(in, "%lf %lf", &f.writeSeconds, &f.readSeconds) != 2) f.readPeak = -1;
  if (in) std::fclose(in);
  std::remove(times.c_str());
  std::remove(path.c_str());
  std::printf("  reading peak %.0f MB, %.2f KB per edge\n", f.readPeak / 1e6, f.readPeak / 1024.0 / edges);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const long nodes = argc > 2 ? std::atol(argv[1]) : 100000;
  const long edges = argc > 2 ? std::atol(argv[2]) : 1000000;
  char dir[] = "/tmp/torvexbench.XXXXXX";
  if (!mkdtemp(dir)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string path = std::string(dir) + "/export.xml";
  const Figures tenth = run(path, nodes / 10, edges / 10);
  const Figures full = run(path, nodes, edges);
  rmdir(dir);
  if (tenth.readPeak < 0 || full.readPeak < 0) {
    std::printf("benchmark failed\n");
    return 1;
  }
  std::printf("== full against tenth size: reading %.1fx the time, writing %.1fx the time (linear: 10x)\n",
              full.readSeconds / tenth.readSeconds, full.writeSeconds / tenth.writeSeconds);
  std::printf("== reading peak %.2f KB per edge (target at most 6)\n", full.readPeak / 1024.0 / edges);
  return 0;
}
