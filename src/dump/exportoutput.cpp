#include "dump/exportoutput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "common/runexit.h"
#include "torvexprinter.h"

namespace torvex {
namespace dump {

void writeExport(const CNetwork& myNetwork, const std::string& outputFile) {
  std::cout << "Writing XML...\n";
  CTorvexWriter writer;
  const auto print = [&](std::ostream& out) { writer.write(out, myNetwork); };
  std::string error;
  try {
    if (!kiv::saveTorvexFile(print, outputFile, error)) {
      // The file is written while the network is walked, so a refusal can
      // lie past the point where the file failed. The refusal is what the
      // run reports, as when the whole network is checked before the file.
      std::ostream discard(nullptr);
      print(discard);
      failRun("Error saving the output file: " + error + "\n");
    }
  } catch (const kiv_exception& e) {
    failRun(e);
  }
  std::cout << "Done\n";
}

}  // namespace dump
}  // namespace torvex
