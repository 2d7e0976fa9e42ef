// torvexload's run: command line, connection, the Torvex file read into a
// network, and the store passes inside one transaction.
#ifndef TORVEX_IMPORTRUN_H
#define TORVEX_IMPORTRUN_H

// The whole run; returns the exit status.
int runImport(int argc, char** argv);

#endif
