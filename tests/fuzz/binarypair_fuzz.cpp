// Feeds arbitrary bytes to the binary matrix pair reader, both files cut
// from one input (see CFuzzScratch::writePair). Every input must end in
// graphs or a kiv_exception; anything else is a finding.
#include <cstddef>
#include <cstdint>

#include "fuzzscratch.h"
#include "graphparse.h"
#include "netxml2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGraphParserUcinet<CGraph> reader;
  try {
    reader.read(fuzzScratch().writePair("in", data, size), IGraph::ID());
  } catch (const kiv_exception&) {
  }
  return 0;
}
