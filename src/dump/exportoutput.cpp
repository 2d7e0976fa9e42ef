#include "dump/exportoutput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "common/runexit.h"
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
  std::string error;
  if (!kiv::saveTorvexFile(binder.get(), outputFile, error)) failRun("Error saving the output file: " + error + "\n");
  std::cout << "Done\n";
}

}  // namespace dump
}  // namespace torvex
