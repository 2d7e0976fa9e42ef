// Peak memory of loading a graph from a DL file, against its floor: the DL
// reader alone reading the same file. A load that held the graph twice (the
// reader's and the loaded graph's) would stand near 2x. Each measurement
// runs in a child process of its own, so that each peak is its own; the
// figures are min, median and max over the runs.
//
// Usage: graphload_bench [edges runs]   (default 4000000 3)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "childrun.h"
#include "graphparse.h"
#include "netxml2.h"

namespace {

const int kRows = 2000;

// An edge list of kRows rows, edges spread evenly over the columns.
void writeEdgeList(const std::string& path, long edges) {
  const long perRow = (edges + kRows - 1) / kRows;
  const long cols = std::min(32767L, perRow * 2);
  std::ofstream out(path.c_str());
  out << "dl nr " << kRows << " nc " << cols << " format el2 data:\n";
  long written = 0;
  for (long r = 1; r <= kRows && written < edges; ++r)
    for (long i = 0; i < perRow && written < edges; ++i, ++written) out << r << ' ' << 1 + i * 2 << " 1.5\n";
}

double peakOf(bool bLoad, const std::string& path) {
  const bench::CChildRun run = bench::runInChild([&](int) {
    if (bLoad) {
      CGraph g;
      g.load(path, kiv::FT_DL);
      return g.rows() == kRows ? 0 : 1;
    }
    CGraphParserDL<CGraph> reader;
    reader.read(path, IGraph::ID());
    return reader.numGraphs() == 1 ? 0 : 1;
  });
  if (run.status != 0) {
    std::fprintf(stderr, "%s failed with status %d\n", bLoad ? "load" : "read", run.status);
    std::exit(1);
  }
  return run.peakBytes();
}

void report(const char* what, std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::printf("%-28s min %.3f  median %.3f  max %.3f\n", what, v.front(), v[v.size() / 2], v.back());
}

}  // namespace

int main(int argc, char** argv) {
  const long edges = argc > 1 ? std::atol(argv[1]) : 4000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  char dir[] = "/tmp/graphloadbench.XXXXXX";
  if (!mkdtemp(dir)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string path = std::string(dir) + "/g.dl";
  writeEdgeList(path, edges);
  std::vector<double> ratios, readPerEdge, loadPerEdge;
  for (int i = 0; i < runs; ++i) {
    const double read = peakOf(false, path);
    const double load = peakOf(true, path);
    ratios.push_back(load / read);
    readPerEdge.push_back(read / edges);
    loadPerEdge.push_back(load / edges);
  }
  std::printf("%ld edges, %d runs\n", edges, runs);
  report("reader alone, bytes/edge", readPerEdge);
  report("load, bytes/edge", loadPerEdge);
  report("load / reader alone", ratios);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
