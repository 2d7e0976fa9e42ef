// The throwaway store of scripts/pgstore.sh that a benchmark runs against:
// its start and stop, psql on its databases, and the folder its server
// keeps its data and log in. Shared by the benchmark programs.
#ifndef TORVEX_BENCHSTORE_H
#define TORVEX_BENCHSTORE_H

#include <cstdlib>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "childrun.h"

namespace bench {

class CBenchStore {
 public:
  // The store lives in DIR/store and the logs in DIR; ROOT is the source
  // tree, which holds the script.
  CBenchStore(const std::string& dir, const std::string& root) : _sDir(dir), _sRoot(root) {}

  void start() {
    mustRun({"bash", _sRoot + "/scripts/pgstore.sh", "start", _sDir + "/store"}, _sDir + "/store.log");
    _sHost = firstLine(_sDir + "/store/host");
    // The programs under test take the port from libpq's environment.
    setenv("PGPORT", firstLine(_sDir + "/store/port").c_str(), 1);
    unsetenv("PGPASSWORD");
  }

  void stop() { runProgram({"bash", _sRoot + "/scripts/pgstore.sh", "stop", _sDir + "/store"}, _sDir + "/store.log"); }

  // psql as the store's superuser on db, its output going to DIR/LOG.log.
  CChildRun psql(const std::string& db, const std::vector<std::string>& args, const std::string& log) const {
    std::vector<std::string> argv{"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", _sHost, "-U", "dba", "-d", db};
    argv.insert(argv.end(), args.begin(), args.end());
    return mustRun(argv, _sDir + "/" + log + ".log");
  }

  // The socket folder, for -h.
  const std::string& host() const { return _sHost; }

  // The folder that holds the server's data (data/) and its log (server.log).
  std::string cluster() const { return firstLine(_sDir + "/store/cluster"); }

 private:
  std::string _sDir, _sRoot, _sHost;
};

}  // namespace bench

#endif
