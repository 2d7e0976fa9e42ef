// torvexload: merges one Torvex file into the store as a source document with
// its nodes, properties, edge types and edges, in one transaction.
#include "importrun.h"

int main(int argc, char** argv) { return runImport(argc, argv); }
