#include "dump/dumprun.h"

#include <cstddef>
#include <ctime>
#include <iostream>
#include <string>

#include "common/commandline.h"
#include "common/connection.h"
#include "common/lasting.h"
#include "common/runexit.h"
#include "common/statement.h"
#include "common/torvexinput.h"
#include "dump/dumpsettings.h"
#include "dump/exportnetwork.h"
#include "dump/exportoutput.h"
#include "dump/exportview.h"
#include "dump/grownnetwork.h"
#include "netxml2.h"

namespace torvex {
namespace dump {

namespace {

int body(int argc, char** argv) {
  dbView(exportViewName(std::time(nullptr)));
  // Not destroyed at the end: see lastingObject.
  CNetwork& myNetwork = lastingObject<CNetwork>();
  CNetwork& inputNetwork = lastingObject<CNetwork>();

  CDumpSettings settings;
  int status = 0;
  if (!cmdline::readCommandLine(argc, argv, kDumpDescription, dumpArgTable(settings), status)) return status;

  std::cout << connectionString(settings.db_host, settings.db_user, settings.db_name) << "\n";
  CConnection store(connectionString(settings.db_host, settings.db_user, settings.db_name, storePassword()));
  PGconn* conn = store.get();

  // The seed network of -net is read here, before the store is touched,
  // whatever the other options say; a file that cannot be read, or a seed
  // id that cannot be sent, ends the run.
  if (!settings.input_file.empty()) {
    readTorvexNetwork(settings.input_file, inputNetwork);
    requireStorableSeed(inputNetwork);
  }

  std::cout << "Importing Data from Database...\n";
  // Every statement sees the store as it stood at the first one, so that
  // node sets, counts and edges agree whatever other sessions commit.
  sendStatement(conn, "BEGIN WORK ISOLATION LEVEL REPEATABLE READ");

  // -ego wins over -doc, -doc over -net; -distance counts only with -ego.
  if (!settings.ego_center.empty())
    getEgoNet(conn, settings.ego_center, settings.ego_distance);
  else if (!settings.docID.empty())
    getDocNet(conn, settings.docID);
  else if (!settings.input_file.empty())
    getFullNet(conn, &inputNetwork);
  else
    getDefaultView(conn);

  const NodeTypes types = getNodes(conn, &myNetwork);
  const std::size_t leftOut = getEdges(conn, &myNetwork, types);

  sendStatement(conn, "COMMIT WORK");
  dropEgoNet(conn);
  std::cout << "Done\n";

  // The file holds every other pair, as an import commits what it did not
  // pass over; a script must be able to tell it from a complete export.
  writeExport(myNetwork, settings.output_file);
  return leftOut == 0 ? 0 : 1;
}

}  // namespace

int run(int argc, char** argv) { return statusOf(body, argc, argv); }

}  // namespace dump
}  // namespace torvex
