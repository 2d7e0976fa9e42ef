/*
 * Carries an import from the command line to the commit. The network is read in full first;
 * source, nodes and edges then go to the store between BEGIN WORK and commitWork. setSource has to
 * precede getNodes, which takes the document id it returns.
 */
#include "importrun.h"

#include <ctime>
#include <iostream>
#include <string>

#include "commandline.h"
#include "connection.h"
#include "importedges.h"
#include "importnodes.h"
#include "importquery.h"
#include "loadsettings.h"
#include "netxml2.h"
#include "runexit.h"
#include "torvexinput.h"

namespace {

int run(int argc, char** argv) {
  CNetwork myNetwork;
  CLoadSettings settings;
  int status = 0;
  // False ends the run before any connection is made, with the value the parser left in status.
  if (!kiv::cmdline::readCommandLine(argc, argv, LOAD_DESCRIPTION, loadArgTable(settings), status)) return status;

  // Printed without the password, which is passed only to the string that opens the connection.
  std::cout << connectionString(settings.db_host, settings.db_user, settings.db_name) << "\n";
  std::cout << static_cast<long long>(std::time(nullptr)) << "\n";
  CConnection store(connectionString(settings.db_host, settings.db_user, settings.db_name, storePassword()));
  PGconn* conn = store.get();

  // The network is complete before the transaction begins, so a file that
  // cannot be read leaves the store untouched.
  readTorvexNetwork(settings.input_file, myNetwork);

  std::cout << "Database Update...\n";
  runQuery(conn, "BEGIN WORK");
  const std::string docID = setSource(conn, settings.input_file);
  getNodes(conn, myNetwork, docID);
  getEdges(conn, myNetwork);
  commitWork(conn);
  std::cout << "Done \n";
  return 0;
}

}  // namespace

int runImport(int argc, char** argv) { return statusOf(run, argc, argv); }
