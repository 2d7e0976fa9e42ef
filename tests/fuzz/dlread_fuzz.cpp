// Feeds arbitrary bytes to the DL reader, every layout reachable from the
// header. Every input must end in graphs or a kiv_exception; anything else
// (a crash, a sanitizer report, another exception, a leak, a timeout or
// running out of memory) is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzzscratch.h"
#include "graphparse.h"
#include "netxml2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGraphParserDL<CGraph> reader;
  try {
    reader.read(fuzzScratch().write("in.dl", data, size), IGraph::ID(kiv::MMP, kiv::MMNONE, "default"));
  } catch (const kiv_exception&) {
  }
  return 0;
}
