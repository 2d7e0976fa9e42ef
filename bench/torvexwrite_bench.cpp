// Writes the benchmark network as a Torvex file through both writers: the
// document path (the binder builds its document, which is then printed) and
// the stream writer (with the check the exporter makes before it opens its
// file), at a tenth of the size and at full size (100,000 nodes,
// 1,000,000 edges). Its floor is writing the same file's bytes from memory,
// temporary file and rename included. Each run is a child of a process that
// holds the network, so that every peak is the run's own; the network alone
// is measured the same way, and what a writer adds to it is given per edge.
//
// Usage: torvexwrite_bench [nodes edges [runs]]   (default 100000 1000000 5)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "benchnetwork.h"
#include "childrun.h"
#include "netxml2.h"
#include "spread.h"
#include "torvexprinter.h"

namespace {

typedef std::chrono::steady_clock Clock;

// A measured run: the seconds of the write itself, the child's peak.
struct CFigure {
  double seconds;
  double peakBytes;
};

// Runs f in a child and measures it: f returns the seconds it timed, or a
// negative number on failure.
template <class F>
CFigure measure(F f) {
  const bench::CChildRun run = bench::runInChild([&](int replyFd) {
    const double seconds = f();
    if (seconds < 0) return 1;
    const std::string reply = std::to_string(seconds);
    return ::write(replyFd, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size()) ? 0 : 1;
  });
  if (run.status != 0) throw std::runtime_error("a measured run failed");
  return CFigure{std::atof(run.reply.c_str()), run.peakBytes()};
}

// The seconds that save takes to save to path, or -1 when it fails.
double timedSave(const std::function<void(std::ostream&)>& print, const std::string& path) {
  const Clock::time_point t0 = Clock::now();
  std::string error;
  if (!kiv::saveTorvexFile(print, path, error)) {
    std::printf("cannot save: %s\n", error.c_str());
    return -1;
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The median seconds of each path at one size, and whether the files agree.
struct CSize {
  double document, stream;
  bool bSame;
};

CSize runSize(const std::string& dir, long nodes, long edges, int runs) {
  CNetwork net;
  bench::buildNetwork(net, nodes, edges);
  const long stored = bench::countEdges(net);
  const std::string docPath = dir + "/document.xml";
  const std::string streamPath = dir + "/stream.xml";
  const CFigure alone = measure([] { return 0.0; });

  std::vector<double> floor, document, stream, docPeak, streamPeak;
  for (int i = 0; i < runs; ++i) {
    const CFigure d = measure([&] {
      CTorvex binder;
      return timedSave(
          [&](std::ostream& out) {
            binder.set(net);
            kiv::printTorvex(out, binder.get());
          },
          docPath);
    });
    // As the exporter does it: the network is checked before the file is
    // opened, then written.
    const CFigure s = measure([&] {
      CTorvexWriter writer;
      return timedSave(
          [&](std::ostream& out) {
            writer.check(net);
            writer.write(out, net);
          },
          streamPath);
    });
    // The bytes are read in the child, outside the time, so that no other
    // run carries them.
    const CFigure f = measure([&] {
      const std::string bytes = fileBytes(docPath);
      return timedSave([&](std::ostream& out) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); },
                       dir + "/floor.xml");
    });
    floor.push_back(f.seconds);
    document.push_back(d.seconds);
    stream.push_back(s.seconds);
    docPeak.push_back(d.peakBytes);
    streamPeak.push_back(s.peakBytes);
  }
  const std::string bytes = fileBytes(docPath);
  const bool bSame = fileBytes(streamPath) == bytes;
  const bench::CSpread fl = bench::CSpread::of(floor);
  std::printf("== %ld nodes, %ld edges stored; file %.1f MB; stream file %s the document's\n", nodes, stored,
              bytes.size() / 1e6, bSame ? "equal to" : "DIFFERENT FROM");
  std::printf("  network alone: peak %.0f MB\n", alone.peakBytes / 1e6);
  std::printf("  floor (the bytes from memory): min %.3f  median %.3f  max %.3f s\n", fl.min, fl.median, fl.max);
  const auto report = [&](const char* name, const std::vector<double>& seconds, const std::vector<double>& peaks) {
    const bench::CSpread t = bench::CSpread::of(seconds);
    const double peak = bench::CSpread::of(peaks).max;
    std::printf(
        "  %-9s min %.3f  median %.3f  max %.3f s = %.1f / %.1f / %.1f x floor; peak %.0f MB, "
        "%.3f KB per edge over the network\n",
        name, t.min, t.median, t.max, t.min / fl.median, t.median / fl.median, t.max / fl.median, peak / 1e6,
        (peak - alone.peakBytes) / 1024.0 / static_cast<double>(stored));
    return t.median;
  };
  CSize size;
  size.document = report("document", document, docPeak);
  size.stream = report("stream", stream, streamPeak);
  size.bSame = bSame;
  std::printf("  stream against document: %.2f x the time (medians)\n", size.stream / size.document);
  std::remove(docPath.c_str());
  std::remove(streamPath.c_str());
  std::remove((dir + "/floor.xml").c_str());
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  const long nodes = argc > 2 ? std::atol(argv[1]) : 100000;
  const long edges = argc > 2 ? std::atol(argv[2]) : 1000000;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::string dir = bench::tempDir("torvexwrite");
  if (dir.empty()) return 1;
  int status = 0;
  try {
    // Each size in a process of its own, so that the full size's children do
    // not carry the tenth's freed memory.
    CSize sizes[2];
    const long scale[2] = {10, 1};
    for (int i = 0; i < 2; ++i) {
      const bench::CChildRun run = bench::runInChild([&](int replyFd) {
        const CSize s = runSize(dir, nodes / scale[i], edges / scale[i], runs);
        return ::write(replyFd, &s, sizeof s) == static_cast<ssize_t>(sizeof s) ? 0 : 1;
      });
      if (run.status != 0 || run.reply.size() != sizeof sizes[i]) throw std::runtime_error("a size failed");
      std::copy(run.reply.begin(), run.reply.end(), reinterpret_cast<char*>(&sizes[i]));
    }
    std::printf("== full against tenth size (linear: 10x): document %.1fx, stream %.1fx the time\n",
                sizes[1].document / sizes[0].document, sizes[1].stream / sizes[0].stream);
    if (!sizes[0].bSame || !sizes[1].bSame) status = 1;
  } catch (const std::exception& e) {
    std::printf("benchmark failed: %s\n", e.what());
    status = 1;
  }
  rmdir(dir.c_str());
  return status;
}
