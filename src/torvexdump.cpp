// torvexdump: exports all of the store, an ego network, a document's
// network or the network grown from a Torvex file as one Torvex file.
#include <ctime>
#include <iostream>
#include <string>

#include "commandline.h"
#include "connection.h"
#include "dumpsettings.h"
#include "exportload.h"
#include "exportoutput.h"
#include "exportview.h"
#include "grownnetwork.h"
#include "netxml2.h"
#include "runexit.h"
#include "statement.h"
#include "torvexinput.h"

namespace {

int run(int argc, char** argv) {
  dbView(exportViewName(std::time(nullptr)));
  CNetwork myNetwork;
  CNetwork inputNetwork;

  CDumpSettings settings;
  int status = 0;
  if (!kiv::cmdline::readCommandLine(argc, argv, DUMP_DESCRIPTION, dumpArgTable(settings), status)) return status;

  std::cout << connectionString(settings.db_host, settings.db_user, settings.db_name) << "\n";
  CConnection store(connectionString(settings.db_host, settings.db_user, settings.db_name, storePassword()));
  PGconn* conn = store.get();

  // The seed network of -net is read here, before the store is touched,
  // whatever the other options say; a file that cannot be read ends the
  // run.
  if (!settings.input_file.empty()) readTorvexNetwork(settings.input_file, inputNetwork);

  std::cout << "Importing Data from Database...\n";
  sendStatement(conn, "BEGIN WORK");

  // -ego wins over -doc, -doc over -net; -distance counts only with -ego.
  if (!settings.ego_center.empty())
    getEgoNet(conn, settings.ego_center, settings.ego_distance);
  else if (!settings.docID.empty())
    getDocNet(conn, settings.docID);
  else if (!settings.input_file.empty())
    getFullNet(conn, &inputNetwork);
  else
    getDefaultView(conn);

  getNodes(conn, &myNetwork);
  getEdges(conn, &myNetwork);

  sendStatement(conn, "COMMIT WORK");
  dropEgoNet(conn);
  std::cout << "Done\n";

  writeExport(myNetwork, settings.output_file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return statusOf(run, argc, argv); }
