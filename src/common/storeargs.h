// The command-line records that name the store, the same in both programs.
#ifndef TORVEX_STOREARGS_H
#define TORVEX_STOREARGS_H

#include <string>

#include "common/commandline.h"

namespace torvex {
namespace cmdline {

// The first positional record: the database to connect to.
CArgRecord databaseArg(std::string& target);
// -h, whose default is the build setting TORVEX_DEFAULT_HOST, the site's
// store server.
CArgRecord hostArg(std::string& target);
// -u, by default "dba".
CArgRecord userArg(std::string& target);

}  // namespace cmdline
}  // namespace torvex

#endif
