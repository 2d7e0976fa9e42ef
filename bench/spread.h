// The spread of a figure over several runs: its least, middle and greatest
// value. Shared by the benchmark programs.
#ifndef TORVEX_SPREAD_H
#define TORVEX_SPREAD_H

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct CSpread {
  double min, median, max;

  // The median of an even number of runs is the mean of the middle two.
  static CSpread of(std::vector<double> values) {
    if (values.empty()) throw std::runtime_error("no runs to spread");
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {values.front(), median, values.back()};
  }

  // "min / median / max", each with the printf format given.
  std::string text(const char* format) const {
    char buf[128];
    const std::string f = std::string(format) + " / " + format + " / " + format;
    std::snprintf(buf, sizeof buf, f.c_str(), min, median, max);
    return buf;
  }
};

}  // namespace bench

#endif
