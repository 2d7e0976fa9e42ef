// The numbering of the nodes that a DL data section names by label.
#ifndef KIV_DLLABELMAP_H
#define KIV_DLLABELMAP_H

#include <map>
#include <string>
#include <vector>

namespace kiv {
namespace graphparse {

// Maps the labels of one node numbering to numbers counted from 1; a
// label met for the first time is numbered after all labels of its list
// and appended to that list (and to a second list in one-mode layouts).
class CDLLabelMap {
 public:
  // Label i of labels numbers i + 1; a label listed twice takes its later
  // place. Both lists must outlive the map.
  CDLLabelMap(std::vector<std::string>& labels, std::vector<std::string>* pAlso);

  int number(const char* label);

 private:
  std::map<std::string, int> _numbers;
  std::vector<std::string>& _labels;
  std::vector<std::string>* _pAlso;
};

}  // namespace graphparse
}  // namespace kiv

#endif
