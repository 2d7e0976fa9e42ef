#include "load/loadrun.h"

#include <cstddef>
#include <ctime>
#include <iostream>
#include <string>

#include "common/commandline.h"
#include "common/connection.h"
#include "common/runexit.h"
#include "common/torvexinput.h"
#include "load/importedges.h"
#include "load/importnodes.h"
#include "load/importtransaction.h"
#include "load/loadsettings.h"
#include "load/statementpipeline.h"
#include "load/storabletext.h"
#include "netxml2.h"

namespace torvex {
namespace load {

namespace {

int body(int argc, char** argv) {
  CNetwork myNetwork;
  CLoadSettings settings;
  int status = 0;
  if (!cmdline::readCommandLine(argc, argv, kLoadDescription, loadArgTable(settings), status)) return status;

  std::cout << connectionString(settings.db_host, settings.db_user, settings.db_name) << "\n";
  std::cout << static_cast<long long>(std::time(nullptr)) << "\n";
  CConnection store(connectionString(settings.db_host, settings.db_user, settings.db_name, storePassword()));
  PGconn* conn = store.get();

  // The network is complete before the transaction begins, so a file that
  // cannot be read leaves the store untouched.
  readTorvexNetwork(settings.input_file, myNetwork);
  requireStorableText(myNetwork);

  std::cout << "Database Update...\n";
  CImportTransaction transaction(conn);
  std::size_t passedOver = 0;
  {
    CStatementPipeline pipe(conn);
    const std::string docID = setSource(pipe, settings.input_file);
    const CSettledIds settled = getNodes(pipe, myNetwork, docID);
    getEdges(pipe, myNetwork, settled);
    pipe.finish();
    passedOver = pipe.refused();
  }
  transaction.commit();
  std::cout << "Done \n";
  // What was passed over is committed without it: a script must be able to
  // tell that from a complete import.
  if (passedOver == 0) return 0;
  std::cout << passedOver << (passedOver == 1 ? " statement was" : " statements were") << " refused and passed over\n";
  return 1;
}

}  // namespace

int run(int argc, char** argv) { return statusOf(body, argc, argv); }

}  // namespace load
}  // namespace torvex
