// Feeds arbitrary bytes to the graph file operations: the first byte picks
// the kind to load (every kind, the refused ones included), the second the
// kind a loaded graph is saved as, the rest is the file (for the binary
// pair, both files as CFuzzScratch::writePair cuts them). What the library
// saves must load again without failure, and a second save and load must
// give the same graph as the first: a file written from a file read holds
// all the writer can say of it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzzscratch.h"
#include "netxml2.h"

namespace {

// Larger graphs only take longer to write, line by line.
const long kMaxRoundTripCells = 1L << 18;

std::string text(const CGraph& g) {
  std::ostringstream out;
  out << g.rowType() << " " << g.colType() << " '" << g.name() << "' " << g.rows() << "x" << g.cols() << ":"
      << std::hexfloat;
  for (index_type r = 0; r < g.rows(); ++r)
    for (auto it = g.beginEdges(r); it != g.endEdges(r); ++it)
      out << " " << r << "," << it->alter() << "=" << static_cast<float>(it->data());
  return out.str();
}

CGraph saveAndLoad(const CGraph& g, kiv::EFileType ft) {
  const std::string name = fuzzScratch().path("out");
  CGraph back;
  try {
    g.save(name, ft);
    back.load(name, ft);
  } catch (const kiv_exception& e) {
    std::fprintf(stderr, "a saved graph does not load again (kind %d): %s\n", ft, e.what());
    std::abort();
  }
  return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const kiv::EFileType loadKind = static_cast<kiv::EFileType>(data[0] % 9 - 1);
  const kiv::EFileType written[] = {kiv::FT_RAW, kiv::FT_CSV, kiv::FT_DL, kiv::FT_UCINET};
  const kiv::EFileType saveKind = written[data[1] % 4];
  const std::string name = loadKind == kiv::FT_UCINET ? fuzzScratch().writePair("in", data + 2, size - 2)
                                                      : fuzzScratch().write("in", data + 2, size - 2);
  CGraph g;
  try {
    g.load(name, loadKind);
  } catch (const kiv_exception&) {
    return 0;
  }
  if (static_cast<long>(g.rows()) * g.cols() > kMaxRoundTripCells) return 0;
  const CGraph once = saveAndLoad(g, saveKind);
  const CGraph twice = saveAndLoad(once, saveKind);
  if (text(once) != text(twice)) {
    std::fprintf(stderr, "a second round changed the graph:\n%s\n%s\n", text(once).c_str(), text(twice).c_str());
    std::abort();
  }
  return 0;
}
