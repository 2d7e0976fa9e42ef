// Feeds arbitrary bytes to the Torvex reading path: load, copy into a
// binder, read into a network, and write what was read. Every input must end
// in a network, a kiv_exception or a load failure; anything else (a crash, a
// sanitizer report, another exception) is a finding. It also holds the
// nesting check to what TinyXML really builds, at a limit small inputs reach.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "netxml2.h"
#include "torvexfileread.h"
#include "torvexnesting.h"
#include "torvexprinter.h"

namespace {

// The failure of a write, message and stack; empty when it succeeded.
template <class Write>
std::vector<std::string> refusalOf(Write write) {
  try {
    write();
  } catch (const kiv_exception& e) {
    std::vector<std::string> all(1, e.what());
    all.insert(all.end(), e.stack().begin(), e.stack().end());
    return all;
  }
  return std::vector<std::string>();
}

// What the writer makes of a network must read again without failure, and
// the stream writer must make the same bytes of it, or the same refusal.
void writeAndReadBack(const CNetwork& net) {
  CTorvex writer;
  const std::vector<std::string> refusal = refusalOf([&] { writer.set(net); });
  std::ostringstream streamed;
  if (refusalOf([&] { CTorvexWriter().write(streamed, net); }) != refusal) {
    std::fprintf(stderr, "the stream writer refuses the network otherwise\n");
    std::abort();
  }
  if (!refusal.empty()) return;  // such as a value without a type, which the format cannot carry
  std::ostringstream out;
  kiv::printTorvex(out, writer.get());
  if (out.str() != streamed.str()) {
    std::fprintf(stderr, "the stream writer writes other bytes\n");
    std::abort();
  }
  TiXmlDocument doc;
  std::string error;
  if (!kiv::loadTorvexText(out.str(), doc, error)) std::abort();
  CTorvex reader;
  CNetwork back;
  try {
    reader.set(doc);
    reader.get(back);
  } catch (const kiv_exception& e) {
    // The caller's catch would take this for a refused input.
    std::fprintf(stderr, "written network does not read back: %s\n", e.what());
    std::abort();
  }
}

// The deepest element nesting of a parsed document, the root counting 1.
// TinyXML links what it parsed also when it fails, so this is how deep its
// parse went.
int depthOf(const TiXmlDocument& doc) {
  int deepest = 0;
  std::vector<std::pair<const TiXmlNode*, int> > pending(1, std::make_pair(&doc, 0));
  while (!pending.empty()) {
    const TiXmlNode* n = pending.back().first;
    const int depth = pending.back().second;
    pending.pop_back();
    if (depth > deepest) deepest = depth;
    for (const TiXmlElement* c = n->FirstChildElement(); c; c = c->NextSiblingElement())
      pending.push_back(std::make_pair(c, depth + 1));
  }
  return deepest;
}

void checkNestingScan(const uint8_t* data, size_t size) {
  const int limit = 8;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool refused = kiv::nestedDeeperThan(bytes, limit);
  // TinyXML recurses once per level, so it is given only what the readers
  // give it; a document refused at the bound is refused at any lower limit.
  if (kiv::nestedDeeperThan(bytes, kiv::kMaxTorvexNesting)) {
    if (!refused) std::abort();
    return;
  }
  std::string text = bytes;
  kiv::prepareTorvexText(text);
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  // Refused exactly when TinyXML goes deeper than the limit before its
  // first fault: accepting more would let it overflow its stack, refusing
  // more would put the refusal in the place of the fault it meets first.
  if (refused != (depthOf(doc) > limit)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkNestingScan(data, size);
  TiXmlDocument doc;
  std::string error;
  if (!kiv::loadTorvexText(std::string(reinterpret_cast<const char*>(data), size), doc, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  CTorvex binder;
  CNetwork net;
  try {
    binder.set(doc);
    const TiXmlElement* mm = binder.get(net);
    writeAndReadBack(net);
    while ((mm = binder.getNext(mm, net))) writeAndReadBack(net);
  } catch (const kiv_exception&) {
  }
  return 0;
}
