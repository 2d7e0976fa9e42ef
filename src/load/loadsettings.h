// torvexload's settings and the argument table that fills them.
#ifndef TORVEX_LOADSETTINGS_H
#define TORVEX_LOADSETTINGS_H

#include <string>

#include "common/commandline.h"

namespace torvex {
namespace load {

struct CLoadSettings {
  std::string db_name;
  std::string input_file;
  std::string db_host;
  std::string db_user;
  std::string message;  // accepted and read by nothing
};

extern const char* const kLoadDescription;

cmdline::ArgTable loadArgTable(CLoadSettings& settings);

}  // namespace load
}  // namespace torvex

#endif
