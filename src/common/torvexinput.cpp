#include "common/torvexinput.h"

#include <iostream>

#include "common/libraryfailure.h"
#include "common/runexit.h"
#include "torvexloader.h"

namespace torvex {

void readTorvexNetwork(const std::string& path, CNetwork& net) {
  // The file is parsed straight into the binder's own document, which then
  // holds what a copy of the file's MetaMatrix elements would hold: a
  // document of its own beside that copy would double the memory that a
  // large file takes. The binder goes once the network is built.
  CTorvex binder;
  std::cout << "Reading XML...\n";
  std::string error;
  if (!kiv::loadTorvexFile(path, binder.get(), error))
    failRun("Could not load file " + path + ". Error='" + error + "'. Exiting.\n");
  std::cout << "Done \n"
            << "Creating Network...\n";
  try {
    binder.get(net);
  } catch (const kiv_exception& e) {
    failRun(e);
  }
  std::cout << "Done \n";
}

}  // namespace torvex
