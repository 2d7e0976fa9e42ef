// Gives every input to both Torvex readers, the document reader and the
// stream reader, and fails on any difference between them: whether the file
// loads and why not, what the binder refuses with its whole stack, and every
// byte of the network each leaves behind. The stream reader takes the bytes
// in pieces of a size drawn from the input, so that every seam between two
// pieces is tried.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "torvexreaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t hash = 0;
  for (const uint8_t b : bytes) hash = hash * 31 + b;
  const size_t chunk = 1 + hash % 64;
  const std::string byDocument = readByDocument(bytes);
  const std::string byStream = readByStream(bytes, chunk);
  if (byDocument != byStream) {
    std::fprintf(stderr, "the readers differ (pieces of %zu bytes)\n-- document reader:\n%s\n-- stream reader:\n%s\n",
                 chunk, byDocument.c_str(), byStream.c_str());
    std::abort();
  }
  return 0;
}
