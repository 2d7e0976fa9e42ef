#include "torvexnesting.h"

#include <cstddef>

#include "torvexparser.h"
#include "torvexsource.h"

namespace kiv {

namespace {

// Only where the parse ends matters here, not what it reports.
class CNoElements : public ITorvexElements {
 public:
  void startElement(const std::string&, const TorvexAttribute*, size_t) override {}
  void endElement() override {}
};

}  // namespace

bool nestedDeeperThan(const std::string& bytes, int limit) {
  CTorvexSource source(bytes, 1 << 16);
  CNoElements none;
  CTorvexParser parser(source, none, limit);
  std::string error;
  return !parser.parse(error) && parser.tooDeep();
}

}  // namespace kiv
