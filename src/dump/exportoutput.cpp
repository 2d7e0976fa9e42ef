#include "dump/exportoutput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "dump/outputfile.h"
#include "torvexprinter.h"

namespace torvex {
namespace dump {

void writeExport(const CNetwork& myNetwork, const std::string& outputFile) {
  std::cout << "Writing XML...\n";
  CTorvex binder;
  try {
    binder.set(myNetwork);
  } catch (const kiv_exception& e) {
    failRun(e);
  }
  COutputFile file(outputFile);
  kiv::printTorvex(file.stream(), binder.get());
  file.commit();
  std::cout << "Done\n";
}

}  // namespace dump
}  // namespace torvex
