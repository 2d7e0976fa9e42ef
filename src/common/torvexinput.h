// Reading a Torvex file into a network, as both programs read one.
#ifndef TORVEX_TORVEXINPUT_H
#define TORVEX_TORVEXINPUT_H

#include <string>

#include "netxml2.h"

namespace torvex {

// Prints the progress lines while it reads. A file that cannot be loaded, or
// whose content the binder refuses, is reported and ends the run with
// status 1.
void readTorvexNetwork(const std::string& path, CNetwork& net);

}  // namespace torvex

#endif
