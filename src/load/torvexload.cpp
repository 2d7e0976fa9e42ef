// torvexload: merges one Torvex file into the store as a source document with
// its nodes, properties, edge types and edges, in one transaction.
#include "load/loadrun.h"

int main(int argc, char** argv) { return torvex::load::run(argc, argv); }
