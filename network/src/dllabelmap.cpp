/*
 * Numbers labels from 1 by their place in the label list and appends each unknown label to it.
 */
#include "dllabelmap.h"

#include <utility>

namespace kiv {
namespace graphparse {

CDLLabelMap::CDLLabelMap(std::vector<std::string>& labels, std::vector<std::string>* pAlso)
    : _labels(labels), _pAlso(pAlso) {
  // A label listed twice gets its later place.
  for (std::size_t i = 0; i < labels.size(); ++i) _numbers[labels[i]] = static_cast<int>(i) + 1;
}

int CDLLabelMap::number(const char* label) {
  // insert leaves a known label's entry alone, so size + 1 counts only for a new label: after 3
  // labels it gets 4.
  std::pair<std::map<std::string, int>::iterator, bool> in =
      _numbers.insert(std::make_pair(std::string(label), static_cast<int>(_labels.size()) + 1));
  if (in.second) {
    _labels.push_back(label);
    if (_pAlso != nullptr) _pAlso->push_back(label);
  }
  return in.first->second;
}

}  // namespace graphparse
}  // namespace kiv
