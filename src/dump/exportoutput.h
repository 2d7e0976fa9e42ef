// The last stage of an export: the exported network as a Torvex file.
#ifndef TORVEX_EXPORTOUTPUT_H
#define TORVEX_EXPORTOUTPUT_H

#include <string>

#include "netxml2.h"

namespace torvex {
namespace dump {

// Writes myNetwork to outputFile as COutputFile places it. A network the
// writer refuses, or a file that cannot be written, is reported and ends the
// run with status 1; a file that was to be replaced then stays as it was,
// unless it had to be written in place.
void writeExport(const CNetwork& myNetwork, const std::string& outputFile);

}  // namespace dump
}  // namespace torvex

#endif
