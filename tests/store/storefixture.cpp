/*
 * Connects tests to a running PostgreSQL store through libpq, makes and drops scratch databases
 * and roles there, and runs built programs as child processes while capturing their output. Host
 * and port are read from files in the folder that TORVEX_PGSTORE names. Databases and roles are
 * created and dropped over short-lived connections to the postgres database, while a test's own
 * statements go through the scratch database's lazily opened one. Failures surface as
 * std::runtime_error, except in the destructors, which swallow errors of their cleanup statements.
 */
#include "storefixture.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace teststore {

namespace {

std::string storeFile(const char* name) {
  const char* dir = std::getenv("TORVEX_PGSTORE");
  if (!dir || !*dir)
    throw std::runtime_error(
        "TORVEX_PGSTORE is not set: run the store tests through ctest, "
        "or start a store with scripts/pgstore.sh start DIR");
  std::ifstream in(std::string(dir) + "/" + name);
  std::string value;
  // Only the first line counts; a missing file, an empty one and an empty first line all end in
  // the same error.
  if (!std::getline(in, value) || value.empty())
    throw std::runtime_error(std::string("no store running: ") + dir + "/" + name + " is missing");
  return value;
}

PGconn* connect(const std::string& dbname) {
  const char* keys[] = {"host", "port", "user", "dbname", nullptr};
  const char* values[] = {host().c_str(), port().c_str(), "dba", dbname.c_str(), nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 0);
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish frees it.
    std::string error = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot connect to the test store: " + error);
  }
  return conn;
}

Rows run(PGconn* conn, const std::string& sql) {
  PGresult* res = PQexec(conn, sql.c_str());
  ExecStatusType status = PQresultStatus(res);
  // A query without rows still ends in PGRES_TUPLES_OK; an empty statement has neither status and
  // throws.
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    std::string error = PQresultErrorMessage(res);
    PQclear(res);
    throw std::runtime_error("test statement failed: " + sql + "\n" + error);
  }
  Rows rows;
  for (int r = 0; r < PQntuples(res); ++r) {
    rows.emplace_back();
    for (int c = 0; c < PQnfields(res); ++c) rows.back().push_back(PQgetvalue(res, r, c));
  }
  PQclear(res);
  return rows;
}

// Runs one statement in the maintenance database.
void administer(const std::string& sql) {
  PGconn* conn = connect("postgres");
  try {
    run(conn, sql);
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  PQfinish(conn);
}

std::vector<std::string> environment(const EnvChanges& changes) {
  std::map<std::string, std::optional<std::string>> vars;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::size_t eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Later writes win: inherited values, then these two defaults, then the caller's changes. A
  // nullopt stays in the map as a mark and is left out of the result.
  vars["PGPORT"] = port();
  vars["PGPASSWORD"] = std::nullopt;
  for (const auto& change : changes) vars[change.first] = change.second;
  std::vector<std::string> env;
  for (const auto& var : vars)
    if (var.second) env.push_back(var.first + "=" + *var.second);
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> ptrs;
  // The pointers lead into the strings of texts, which must outlive them unchanged; posix_spawn
  // needs the closing null.
  for (std::string& text : texts) ptrs.push_back(&text[0]);
  ptrs.push_back(nullptr);
  return ptrs;
}

}  // namespace

const std::string& host() {
  // Read on the first call only; if storeFile() throws, the next call tries again.
  static const std::string value = storeFile("host");
  return value;
}

const std::string& port() {
  static const std::string value = storeFile("port");
  return value;
}

CScratchDb::CScratchDb(ETemplate from) {
  static int counter = 0;
  // The process id keeps parallel test programs apart and the counter the objects within one, as
  // in scratch_4711_2.
  _sName = "scratch_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  if (from != TPL_EMPTY_UTF8) {
    administer("CREATE DATABASE " + _sName + " TEMPLATE " + (from == TPL_SAMPLE ? "quenlor_sample" : "quenlor_empty"));
    return;
  }
  // PostgreSQL lets a copy differ in encoding and locale only when it is made from template0, so
  // the schema has to be loaded afterwards.
  administer("CREATE DATABASE " + _sName + " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'");
  std::ifstream schema(std::string(TORVEX_SOURCE_DIR) + "/store/schema.sql");
  query(std::string(std::istreambuf_iterator<char>(schema), std::istreambuf_iterator<char>()));
}

CScratchDb::~CScratchDb() {
  PQfinish(_pConn);
  try {
    // FORCE ends sessions that are still open on the database, which would otherwise make the drop
    // fail.
    administer("DROP DATABASE IF EXISTS " + _sName + " WITH (FORCE)");
  } catch (...) {
    // The store goes away with the test run anyway.
  }
}

PGconn* CScratchDb::conn() {
  if (!_pConn) _pConn = connect(_sName);
  return _pConn;
}

Rows CScratchDb::query(const std::string& sql) { return run(conn(), sql); }

CScratchRole::CScratchRole(CScratchDb& db) : _db(db), _sName("role_" + db.name()) {
  administer("CREATE ROLE " + _sName + " LOGIN");
}

CScratchRole::~CScratchRole() {
  try {
    // DROP ROLE fails while the role owns objects or holds grants, and DROP OWNED reaches only the
    // current database's objects, so it runs in the scratch database first.
    _db.query("DROP OWNED BY " + _sName);
    administer("DROP ROLE " + _sName);
  } catch (...) {
    // The store goes away with the test run anyway.
  }
}

CToolRun runTool(const std::string& tool, const std::vector<std::string>& args, const EnvChanges& env,
                 const std::function<void(pid_t)>& started) {
  std::string path = std::string(TORVEX_BIN_DIR) + "/" + tool;
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> envp = environment(env);
  std::vector<char*> argvPtrs = pointers(argv);
  std::vector<char*> envPtrs = pointers(envp);

  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argvPtrs.data(), envPtrs.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, read() never reports the end of the output and the loop
  // below would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    throw std::runtime_error("cannot run " + path);
  }
  if (started) started(pid);

  CToolRun result{0, "", ""};
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  // Both pipes are drained together, since a child blocked on one full pipe would never close the
  // other.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed while running " + path);
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[4096];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll() ignores negative descriptors, so this retires the stream.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return result;
}

}  // namespace teststore
