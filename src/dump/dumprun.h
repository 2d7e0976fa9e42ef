// torvexdump's run: command line, connection, the export view, the network
// loaded from it, and the Torvex file written from that network.
#ifndef TORVEX_DUMPRUN_H
#define TORVEX_DUMPRUN_H

namespace torvex {
namespace dump {

// The whole run; returns the exit status.
int run(int argc, char** argv);

}  // namespace dump
}  // namespace torvex

#endif
