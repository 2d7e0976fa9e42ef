// torvexload's settings and the argument table that fills them.
#ifndef TORVEX_LOADSETTINGS_H
#define TORVEX_LOADSETTINGS_H

#include <string>

#include "commandline.h"

struct CLoadSettings {
  std::string db_name;
  std::string input_file;
  std::string db_host;
  std::string db_user;
  std::string message;  // accepted and read by nothing
};

extern const char* const LOAD_DESCRIPTION;

kiv::cmdline::ArgTable loadArgTable(CLoadSettings& settings);

#endif
