// torvexdump's settings and the argument table that fills them.
#ifndef TORVEX_DUMPSETTINGS_H
#define TORVEX_DUMPSETTINGS_H

#include <string>

#include "common/commandline.h"

namespace torvex {
namespace dump {

struct CDumpSettings {
  std::string db_name;
  std::string output_file;
  std::string db_host;
  std::string db_user;
  std::string ego_center;
  int ego_distance = 0;
  std::string docID;
  std::string input_file;
};

extern const char* const kDumpDescription;

cmdline::ArgTable dumpArgTable(CDumpSettings& settings);

}  // namespace dump
}  // namespace torvex

#endif
