#include "common/torvexinput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "common/runexit.h"
#include "torvexstream.h"

namespace torvex {

void readTorvexNetwork(const std::string& path, CNetwork& net) {
  // The network is built while the file is parsed, without the file's
  // document: what the binder refuses is reported once the whole file has
  // parsed, as when the document was loaded first and read after.
  kiv::CTorvexStreamReaderT<CTorvex> reader;
  std::cout << "Reading XML...\n";
  std::string error;
  if (!reader.read(path, net, error)) failRun("Could not load file " + path + ". Error='" + error + "'. Exiting.\n");
  std::cout << "Done \n"
            << "Creating Network...\n";
  try {
    reader.throwRefusal();
  } catch (const kiv_exception& e) {
    failRun(e);
  }
  std::cout << "Done \n";
}

}  // namespace torvex
