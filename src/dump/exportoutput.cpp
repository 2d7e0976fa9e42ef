#include "dump/exportoutput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "dump/outputfile.h"

namespace torvex {
namespace dump {

void writeExport(const CNetwork& myNetwork, const std::string& outputFile) {
  std::cout << "Writing XML...\n";
  CTorvexWriter writer;
  try {
    // The file is written while the network is walked. A network the writer
    // refuses is found before the file is opened, so that it is reported as
    // such and no file, pipe or device is touched.
    writer.check(myNetwork);
    COutputFile file(outputFile);
    writer.write(file.stream(), myNetwork);
    file.commit();
  } catch (const kiv_exception& e) {
    failRun(e);
  }
  std::cout << "Done\n";
}

}  // namespace dump
}  // namespace torvex
