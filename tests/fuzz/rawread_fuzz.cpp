// Feeds arbitrary bytes to the raw and comma-separated matrix reader.
// Every input must end in a graph or a kiv_exception; anything else is a
// finding.
#include <cstddef>
#include <cstdint>

#include "fuzzscratch.h"
#include "graphparse.h"
#include "netxml2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGraph g;
  try {
    CGraphParserRaw<CGraph>().read(fuzzScratch().write("in.txt", data, size), g);
  } catch (const kiv_exception&) {
  }
  return 0;
}
