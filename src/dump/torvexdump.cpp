// torvexdump: exports all of the store, an ego network, a document's
// network or the network grown from a Torvex file as one Torvex file.
#include "dump/dumprun.h"

int main(int argc, char** argv) { return torvex::dump::run(argc, argv); }
