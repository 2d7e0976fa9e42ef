// What the store tests share: the throwaway store that the test run started
// (scripts/pgstore.sh, named by TORVEX_PGSTORE), scratch databases copied
// from its templates, and runs of the programs as subprocesses.
#ifndef TORVEX_STOREFIXTURE_H
#define TORVEX_STOREFIXTURE_H

#include <libpq-fe.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace teststore {

// Socket folder and port of the running store.
const std::string& host();
const std::string& port();

typedef std::vector<std::vector<std::string>> Rows;

// A fresh database, copied from a template and dropped again at the end.
class CScratchDb {
 public:
  // TPL_EMPTY_UTF8: the empty store's schema in a database that keeps its
  // text as UTF-8, which the cluster's own databases do not.
  enum ETemplate { TPL_EMPTY, TPL_SAMPLE, TPL_EMPTY_UTF8 };

  explicit CScratchDb(ETemplate from = TPL_SAMPLE);
  ~CScratchDb();
  CScratchDb(const CScratchDb&) = delete;
  CScratchDb& operator=(const CScratchDb&) = delete;

  const std::string& name() const { return _sName; }
  // A connection of the test's own, opened on first use.
  PGconn* conn();
  // Runs one statement; rows as texts (NULL as empty). Throws on failure.
  Rows query(const std::string& sql);

 private:
  std::string _sName;
  PGconn* _pConn = nullptr;
};

// A login role of the test's own, with only the rights that every role has
// until the test grants it more in db; removed again, grants and all, at
// the end. Declared after db, so that it goes first.
class CScratchRole {
 public:
  explicit CScratchRole(CScratchDb& db);
  ~CScratchRole();
  CScratchRole(const CScratchRole&) = delete;
  CScratchRole& operator=(const CScratchRole&) = delete;

  const std::string& name() const { return _sName; }

 private:
  CScratchDb& _db;
  std::string _sName;
};

struct CToolRun {
  int status;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Environment changes for a run: a value to set, or nullopt to unset.
typedef std::map<std::string, std::optional<std::string>> EnvChanges;

// Runs a program of the build (torvexdump, torvexload) with the arguments,
// invoked under its bare name. PGPORT is the store's and PGPASSWORD is unset
// unless `env` says otherwise. `started`, if given, is told the process id
// once the program runs.
CToolRun runTool(const std::string& tool, const std::vector<std::string>& args, const EnvChanges& env = {},
                 const std::function<void(pid_t)>& started = {});

}  // namespace teststore

#endif
