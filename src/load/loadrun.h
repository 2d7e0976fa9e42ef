// torvexload's run: command line, connection, the Torvex file read into a
// network, and the store passes inside one transaction.
#ifndef TORVEX_LOADRUN_H
#define TORVEX_LOADRUN_H

namespace torvex {
namespace load {

// The whole run; returns the exit status.
int run(int argc, char** argv);

}  // namespace load
}  // namespace torvex

#endif
