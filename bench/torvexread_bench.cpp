// Writes a network shaped like a full-store export as a Torvex file and
// reads it back into a network with both readers, the document reader
// (the whole file loaded, then the binder's get) and the stream reader, at
// full size (100,000 nodes over the nine node classes, three text
// attributes each; 1,000,000 edges with the text properties edgeType,
// edgeStrength and edgeConfidence) and at a tenth of it. Each read runs
// several times, each in a child process of its own so that each peak is
// its own, and is given as min/median/max seconds, as a ratio against the
// floor of reading the file's bytes alone in the same run, and as peak
// memory per edge beside the peak of the same network built in memory.
//
// Usage: torvexread_bench [nodes edges [runs]]   (default 100000 1000000 3)

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "benchnetwork.h"
#include "childrun.h"
#include "netxml2.h"
#include "torvexfileread.h"
#include "torvexprinter.h"
#include "torvexstream.h"

using namespace kiv;

namespace {

typedef std::chrono::steady_clock Clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// One read of the file in a child process: the seconds it took, as the
// child measured them, its peak resident set and the edges it read.
struct Sample {
  double seconds;
  double peak;
  long edges;
};

typedef std::function<bool(const std::string& path, long& edges)> Reader;

Sample sample(const Reader& reader, const std::string& path) {
  Sample s = {-1, -1, -1};
  try {
    const bench::CChildRun run = bench::runInChild([&](int reply) {
      const Clock::time_point t0 = Clock::now();
      long edges = 0;
      if (!reader(path, edges)) return 1;
      const std::string figures = std::to_string(since(t0)) + " " + std::to_string(edges);
      return write(reply, figures.data(), figures.size()) == static_cast<ssize_t>(figures.size()) ? 0 : 1;
    });
    if (run.status == 0 && std::sscanf(run.reply.c_str(), "%lf %ld", &s.seconds, &s.edges) == 2)
      s.peak = run.peakBytes();
  } catch (const std::exception&) {
  }
  return s;
}

bool readBytes(const std::string& path, long& edges) {
  edges = 0;
  return bench::readBytesOnly(path);
}

bool readByDocument(const std::string& path, long& edges) {
  CTorvex binder;
  CNetwork net;
  std::string error;
  if (!loadTorvexFile(path, binder.get(), error)) {
    std::printf("Could not load file %s. Error='%s'.\n", path.c_str(), error.c_str());
    return false;
  }
  binder.get(net);
  edges = bench::countEdges(net);
  return true;
}

bool readByStream(const std::string& path, long& edges) {
  CNetwork net;
  if (!bench::streamRead(path, net)) return false;
  edges = bench::countEdges(net);
  return true;
}

struct Figures {
  double min, median, max;
  double peak;  // the largest of the runs
  long edges;
};

Figures figuresOf(const Reader& reader, const std::string& path, int runs) {
  std::vector<double> seconds;
  Figures f = {0, 0, 0, 0, -1};
  for (int i = 0; i < runs; ++i) {
    const Sample s = sample(reader, path);
    if (s.peak < 0) return Figures{-1, -1, -1, -1, -1};
    seconds.push_back(s.seconds);
    f.peak = std::max(f.peak, s.peak);
    f.edges = s.edges;
  }
  std::sort(seconds.begin(), seconds.end());
  f.min = seconds.front();
  f.median = seconds[seconds.size() / 2];
  f.max = seconds.back();
  return f;
}

struct SizeFigures {
  Figures floor, document, stream;
  double networkPeak;
};

SizeFigures run(const std::string& path, long nodes, long edges, int runs) {
  std::printf("== %ld nodes, %ld edges\n", nodes, edges);
  SizeFigures out = {};
  // The network alone: what a reader cannot do without.
  Sample built = sample(
      [&](const std::string&, long& n) {
        CNetwork net;
        bench::buildNetwork(net, nodes, edges);
        n = bench::countEdges(net);
        return true;
      },
      path);
  out.networkPeak = built.peak;
  Sample written = sample(
      [&](const std::string& file, long& n) {
        CNetwork net;
        bench::buildNetwork(net, nodes, edges);
        n = bench::countEdges(net);
        CTorvex binder;
        binder.set(net);
        std::string error;
        if (saveTorvexFile(binder.get(), file, error)) return true;
        std::printf("cannot save: %s\n", error.c_str());
        return false;
      },
      path);
  struct stat st;
  if (written.peak < 0 || stat(path.c_str(), &st) != 0) {
    out.floor.min = -1;
    return out;
  }
  std::printf("  %ld edges stored; the network alone peaks at %.0f MB (%.0f B per edge)\n", built.edges,
              built.peak / 1e6, built.peak / built.edges);
  std::printf("  file %.1f MB, written (build, document, save) in %.2f s, peak %.0f MB\n", st.st_size / 1e6,
              written.seconds, written.peak / 1e6);
  out.floor = figuresOf(readBytes, path, runs);
  out.document = figuresOf(readByDocument, path, runs);
  out.stream = figuresOf(readByStream, path, runs);
  std::remove(path.c_str());
  const struct {
    const char* name;
    const Figures& f;
  } rows[] = {{"bytes only (floor)", out.floor}, {"document reader", out.document}, {"stream reader", out.stream}};
  for (const auto& r : rows) {
    if (r.f.min < 0) {
      std::printf("  %-19s failed\n", r.name);
      out.floor.min = -1;
      continue;
    }
    std::printf("  %-19s %6.2f / %6.2f / %6.2f s (%5.1fx the floor), peak %5.0f MB = %4.0f B per edge", r.name, r.f.min,
                r.f.median, r.f.max, r.f.median / out.floor.median, r.f.peak / 1e6, r.f.peak / edges);
    if (&r.f != &out.floor) std::printf(", %ld edges read", r.f.edges);
    std::printf("\n");
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const long nodes = argc > 2 ? std::atol(argv[1]) : 100000;
  const long edges = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const std::string dir = bench::tempDir("torvexbench");
  if (dir.empty()) return 1;
  const std::string path = dir + "/export.xml";
  const SizeFigures tenth = run(path, nodes / 10, edges / 10, runs);
  const SizeFigures full = run(path, nodes, edges, runs);
  rmdir(dir.c_str());
  if (tenth.floor.min < 0 || full.floor.min < 0) {
    std::printf("benchmark failed\n");
    return 1;
  }
  std::printf("== full against tenth size (linear: 10x): document reader %.1fx, stream reader %.1fx the time\n",
              full.document.median / tenth.document.median, full.stream.median / tenth.stream.median);
  std::printf(
      "== stream reader at full size: %.2fx the document reader's time, peak %.0f B per edge, of which %.0f B"
      " beyond the network itself (target: at most 1024 B per edge in all)\n",
      full.stream.median / full.document.median, full.stream.peak / edges,
      (full.stream.peak - full.networkPeak) / edges);
  return 0;
}
