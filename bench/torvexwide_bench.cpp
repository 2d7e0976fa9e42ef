// Reads Torvex files in which one element holds very many items, through
// the programs' reader (the stream reader): n attributes on one node
// element, and n properties of one node, for n = 10^4, 10^5 and 10^6. Each
// read runs several times, each in a child process of its own, and is given
// as min/median/max seconds, as a ratio against the floor of reading the
// file's bytes alone in the same run, and as the growth from one n to the
// next (linear: 10x the time for 10x the items).
//
// Usage: torvexwide_bench [largest n [runs]]   (default 1000000 3)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "benchnetwork.h"
#include "childrun.h"
#include "spread.h"

namespace {

enum EShape { eAttributes, eProperties };

// One node set of two nodes, the first of them wide, and one edge between
// them, so that the whole reading path runs.
bool writeFile(const std::string& path, EShape shape, long n) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<Vellomark>\n"
               "<MetaMatrix>\n<nodes>\n<nodeset type=\"agent\" id=\"agent\">\n<node id=\"wide\"");
  if (shape == eAttributes) {
    for (long i = 0; i < n; ++i) std::fprintf(f, " a%ld=\"v%ld\"", i, i);
    std::fprintf(f, " />\n");
  } else {
    std::fprintf(f, ">\n<properties>\n");
    for (long i = 0; i < n; ++i)
      std::fprintf(f, "<property name=\"p%ld\" type=\"double\" value=\"%ld.0000\" />\n", i, i);
    std::fprintf(f, "</properties>\n</node>\n");
  }
  std::fprintf(f,
               "<node id=\"other\" />\n</nodeset>\n</nodes>\n<networks>\n"
               "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\">\n"
               "<edge source=\"wide\" target=\"other\" type=\"double\" value=\"1.0000\" />\n"
               "</graph>\n</networks>\n</MetaMatrix>\n</Vellomark>\n");
  return std::fclose(f) == 0;
}

bool readBytes(const std::string& path, long&) { return bench::readBytesOnly(path); }

// The stream reader; items is what the wide node came back with.
bool readByStream(const std::string& path, long& items) {
  CNetwork net;
  if (!bench::streamRead(path, net)) return false;
  items = net.nodeSets().begin()->node(0).attributes().size();
  return true;
}

// Seconds of each run, measured in the child; empty when a run failed.
std::vector<double> timeRuns(bool (*reader)(const std::string&, long&), const std::string& path, int runs,
                             long& items) {
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    const bench::CChildRun run = bench::runInChild([&](int reply) {
      const auto t0 = std::chrono::steady_clock::now();
      long got = -1;
      if (!reader(path, got)) return 1;
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
      const std::string figures = std::to_string(took.count()) + " " + std::to_string(got);
      return write(reply, figures.data(), figures.size()) == static_cast<ssize_t>(figures.size()) ? 0 : 1;
    });
    double s = 0;
    if (run.status != 0 || std::sscanf(run.reply.c_str(), "%lf %ld", &s, &items) != 2) return {};
    seconds.push_back(s);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string dir = bench::tempDir("torvexwide");
  if (dir.empty()) return 1;
  const std::string path = dir + "/wide.xml";
  bool ok = true;
  const struct {
    EShape shape;
    const char* what;
  } shapes[] = {{eAttributes, "attributes on one node element"}, {eProperties, "properties of one node"}};
  for (const auto& shape : shapes) {
    std::printf("== %s\n", shape.what);
    double previous = 0;
    for (long n = 10000; n <= largest; n *= 10) {
      if (!writeFile(path, shape.shape, n)) {
        std::printf("cannot write %s\n", path.c_str());
        ok = false;
        break;
      }
      long items = 0;
      const std::vector<double> floor = timeRuns(readBytes, path, runs, items);
      const std::vector<double> read = timeRuns(readByStream, path, runs, items);
      if (floor.empty() || read.empty()) {
        std::printf("  n = %7ld: failed\n", n);
        ok = false;
        break;
      }
      const bench::CSpread f = bench::CSpread::of(floor);
      const bench::CSpread r = bench::CSpread::of(read);
      std::printf("  n = %7ld: %s s (%6.1fx the floor of %s s)", n, r.text("%7.3f").c_str(), r.median / f.median,
                  f.text("%.4f").c_str());
      if (previous > 0) std::printf(", %5.1fx the time of n/10", r.median / previous);
      std::printf(", %ld properties read\n", items);
      previous = r.median;
    }
  }
  std::remove(path.c_str());
  rmdir(dir.c_str());
  return ok ? 0 : 1;
}
