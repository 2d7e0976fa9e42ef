// Builds networks of 30,000 agents and attributed edges (three text
// attributes each, as the exporter stores them) and reports the time and
// memory per edge. Each case runs in a child process of its own, so that
// its peak memory is its own.
//
// Usage: model_bench [edges]   (default 1000000)

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "childrun.h"
#include "netxml2.h"

namespace {

const int kNodes = 30000;

enum EOrder { eAscending, eDescending, eRandom };

struct Result {
  double seconds;
  double peakBytes;  // growth of the peak resident set while filling
  double heldBytes;  // heap in use once filled
};

typedef std::vector<std::pair<index_type, index_type>> EdgeList;

// Row 0 is full (30,000 entries); the other edges spread evenly over the
// remaining rows. Within a row the columns come in the given order; the
// random order also interleaves the rows.
EdgeList makeEdges(long edges, EOrder order) {
  EdgeList list;
  list.reserve(static_cast<std::size_t>(edges));
  const long rest = edges - kNodes;
  std::vector<index_type> cols;
  for (int r = 0; r < kNodes; ++r) {
    long k = r == 0 ? kNodes : rest / (kNodes - 1) + ((r - 1) < rest % (kNodes - 1) ? 1 : 0);
    cols.clear();
    for (long j = 0; j < k; ++j) cols.push_back(static_cast<index_type>((j * kNodes / k + r) % kNodes));
    std::sort(cols.begin(), cols.end());
    if (order == eDescending) std::reverse(cols.begin(), cols.end());
    for (index_type c : cols) list.emplace_back(static_cast<index_type>(r), c);
  }
  if (order == eRandom) std::shuffle(list.begin(), list.end(), std::mt19937(12345));
  return list;
}

long maxRssBytes() {
  rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss * 1024L;
}

Result fill(long edges, EOrder order) {
  const EdgeList list = makeEdges(edges, order);
  const char* const types[] = {"agent2agent", "knows", "reports_to"};
  const char* const strengths[] = {"0.2500", "0.5000", "1.0000"};
  const char* const confidences[] = {"1", "0.9", "0.75"};

  const long rssBefore = maxRssBytes();
  const std::size_t heapBefore = mallinfo2().uordblks;
  const auto start = std::chrono::steady_clock::now();

  CNetwork net;
  CNetwork::GraphIterator g = net.addGraph(IGraph::ID(kiv::MMP, kiv::MMP, ""), kNodes, kNodes);
  std::size_t i = 0;
  for (const auto& e : list) {
    CAttrEdge payload(0.5f);
    payload.attr().add("edgeType", CData(types[i % 3]));
    payload.attr().add("edgeStrength", CData(strengths[i % 3]));
    payload.attr().add("edgeConfidence", CData(confidences[i % 3]));
    g->setEdge(e.first, e.second, std::move(payload));
    ++i;
  }

  Result r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakBytes = static_cast<double>(maxRssBytes() - rssBefore);
  r.heldBytes = static_cast<double>(mallinfo2().uordblks - heapBefore);
  return r;
}

// Runs one case in a child process and reads its figures back.
Result runCase(long edges, EOrder order) {
  bench::CChildRun run{};
  try {
    run = bench::runInChild([&](int replyFd) {
      Result r = fill(edges, order);
      ssize_t n = write(replyFd, &r, sizeof r);
      return n == static_cast<ssize_t>(sizeof r) ? 0 : 1;
    });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    std::exit(1);
  }
  Result r{};
  if (run.reply.size() != sizeof r || run.status != 0) {
    std::fprintf(stderr, "case of %ld edges failed\n", edges);
    std::exit(1);
  }
  std::memcpy(&r, run.reply.data(), sizeof r);
  return r;
}

void report(const char* name, long edges, const Result& r) {
  std::printf("%-11s %9ld edges  %8.1f ms  %7.1f ns/edge  peak %6.1f B/edge  held %6.1f B/edge\n", name, edges,
              r.seconds * 1e3, r.seconds * 1e9 / static_cast<double>(edges), r.peakBytes / static_cast<double>(edges),
              r.heldBytes / static_cast<double>(edges));
}

}  // namespace

int main(int argc, char** argv) {
  const long edges = argc > 1 ? std::atol(argv[1]) : 1000000L;
  if (edges < 2L * kNodes || edges > static_cast<long>(kNodes) * kNodes) {
    std::fprintf(stderr, "edges must lie between %d and %ld\n", 2 * kNodes, static_cast<long>(kNodes) * kNodes);
    return 1;
  }
  std::printf("%d nodes, one row of %d entries, three text attributes per edge\n", kNodes, kNodes);
  const Result half = runCase(edges / 2, eAscending);
  report("ascending", edges / 2, half);
  const Result full = runCase(edges, eAscending);
  report("ascending", edges, full);
  const Result desc = runCase(edges, eDescending);
  report("descending", edges, desc);
  const Result rnd = runCase(edges, eRandom);
  report("random", edges, rnd);

  double worst = std::max({full.peakBytes, desc.peakBytes, rnd.peakBytes}) / static_cast<double>(edges);
  std::printf("ascending time ratio for doubled edges: %.2f (target at most 2.2)\n", full.seconds / half.seconds);
  std::printf("largest peak memory: %.1f bytes/edge (target at most 600)\n", worst);
  return 0;
}
