// Imports a generated network into an empty store and sets the figures
// against the floor: COPY of the very rows that the import wrote, into the
// same tables of another empty store.
//
// For each size a store is filled by bench/genstore.sql (a tenth as many
// nodes as edges) and exported with torvexdump; that file is then imported
// by torvexload's run in a child process of its own, so that its peak memory
// is its own, and the child counts the statements it sends. The store is a
// throwaway one of scripts/pgstore.sh.
//
// The import waits for the answer to every statement, so its time is mostly
// the hand-over between it and the store's server process. Between two idle
// processors that hand-over is slow, and fast when the machine is busy, which
// would make the figures follow the machine's load. So the import and the
// store's server processes share one processor, unless --unpinned is given.
//
// Usage: import_bench [--unpinned] [edges]   (default 1000000; a tenth of it
// runs first)

#include <libpq-fe.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "childrun.h"
#include "load/importquery.h"
#include "load/loadrun.h"

using namespace torvex;
using namespace torvex::load;

using bench::dirOf;
using bench::firstLine;

namespace {

typedef std::chrono::steady_clock Clock;

// The tables that an import writes, in an order that COPY can fill.
const char* const kTables[] = {"document", "node",  "agent",  "skill", "resource",      "task",      "organization",
                               "location", "event", "action", "role",  "node2document", "edgetypes", "edge"};

struct CStore {
  std::string root;  // the source tree
  std::string bin;   // the build tree's program folder
  std::string work;  // scratch folder of this run
  std::string host;
  std::string port;
  int cpu = -1;  // the processor of the import and the server, -1 for any
};

struct CFigures {
  long edges;
  long long fileBytes;
  double importSeconds;
  double peakBytes;
  unsigned long long statements;
  double copySeconds;
};

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

std::string psql(const CStore& store, const std::string& db) {
  return "psql -X -q -v ON_ERROR_STOP=1 -h " + quoted(store.host) + " -p " + store.port + " -U dba -d " + db;
}

PGconn* connect(const CStore& store, const std::string& db) {
  const std::string conninfo = "host=" + quoted(store.host) + " port=" + store.port + " user=dba dbname=" + db;
  PGconn* conn = PQconnectdb(conninfo.c_str());
  if (PQstatus(conn) != CONNECTION_OK)
    throw std::runtime_error("cannot connect to " + db + ": " + PQerrorMessage(conn));
  return conn;
}

void exec(PGconn* conn, const std::string& sql, ExecStatusType expected) {
  PGresult* res = PQexec(conn, sql.c_str());
  const bool ok = PQresultStatus(res) == expected;
  const std::string error = PQresultErrorMessage(res);
  PQclear(res);
  if (!ok) throw std::runtime_error(sql + ": " + error);
}

void createDb(const CStore& store, const std::string& db) {
  shell(psql(store, "postgres") + " -c 'CREATE DATABASE " + db + " TEMPLATE quenlor_empty'");
}

void dropDb(const CStore& store, const std::string& db) {
  shell(psql(store, "postgres") + " -c 'DROP DATABASE IF EXISTS " + db + " WITH (FORCE)'");
}

bool pinTo(pid_t pid, int cpu) {
  if (cpu < 0) return true;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return sched_setaffinity(pid, sizeof set, &set) == 0;
}

// The last processor this program may run on.
int lastCpu() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot read the processor affinity");
  int last = -1;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) last = i;
  return last;
}

// Pins the store's postmaster, and so every server process it starts from
// now on, to the store's processor.
void pinServer(const CStore& store) {
  PGconn* conn = connect(store, "postgres");
  PGresult* res = PQexec(conn, "SHOW data_directory");
  const std::string dataDir =
      PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 ? PQgetvalue(res, 0, 0) : "";
  PQclear(res);
  PQfinish(conn);
  if (dataDir.empty()) throw std::runtime_error("cannot find the store's data folder");
  const pid_t postmaster = static_cast<pid_t>(std::atol(firstLine(dataDir + "/postmaster.pid").c_str()));
  if (postmaster <= 0 || !pinTo(postmaster, store.cpu))
    throw std::runtime_error("cannot pin the store's server to processor " + std::to_string(store.cpu));
}

// Runs the import of file into db in a child; its wall time, peak resident
// memory and statements.
void importInChild(const CStore& store, const std::string& db, const std::string& file, CFigures& figures) {
  const bench::CChildRun run = bench::runInChild([&](int replyFd) {
    if (!std::freopen("/dev/null", "w", stdout) || !pinTo(0, store.cpu)) return 125;
    setenv("PGPORT", store.port.c_str(), 1);
    std::vector<std::string> args = {"torvexload", "-h", store.host, db, file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const int status = torvex::load::run(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    const unsigned long long sent = statementsSent();
    if (write(replyFd, &sent, sizeof sent) != static_cast<ssize_t>(sizeof sent)) return 126;
    return status;
  });
  figures.importSeconds = run.seconds;
  unsigned long long sent = 0;
  if (run.status != 0 || run.reply.size() != sizeof sent) throw std::runtime_error("the import of " + file + " failed");
  std::memcpy(&sent, run.reply.data(), sizeof sent);
  figures.statements = sent;
  figures.peakBytes = run.peakBytes();
}

// Reads the rows that the import wrote, then times COPY of them into the
// same tables of an empty store, in one transaction.
double copyFloor(const CStore& store, const std::string& from, const std::string& into) {
  std::vector<std::string> rows;
  PGconn* src = connect(store, from);
  for (const char* table : kTables) {
    exec(src, std::string("COPY ") + table + " TO STDOUT", PGRES_COPY_OUT);
    std::string data;
    char* buffer = nullptr;
    int n = 0;
    while ((n = PQgetCopyData(src, &buffer, 0)) > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
      PQfreemem(buffer);
    }
    PQclear(PQgetResult(src));
    rows.push_back(std::move(data));
  }
  PQfinish(src);

  PGconn* dst = connect(store, into);
  const Clock::time_point start = Clock::now();
  exec(dst, "BEGIN", PGRES_COMMAND_OK);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    exec(dst, std::string("COPY ") + kTables[i] + " FROM STDIN", PGRES_COPY_IN);
    if (PQputCopyData(dst, rows[i].data(), static_cast<int>(rows[i].size())) != 1 || PQputCopyEnd(dst, nullptr) != 1)
      throw std::runtime_error(std::string("COPY into ") + kTables[i] + " failed");
    PGresult* res = PQgetResult(dst);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    const std::string error = PQresultErrorMessage(res);
    PQclear(res);
    if (!ok) throw std::runtime_error(std::string("COPY into ") + kTables[i] + ": " + error);
  }
  exec(dst, "COMMIT", PGRES_COMMAND_OK);
  const double seconds = since(start);
  PQfinish(dst);
  return seconds;
}

CFigures runSize(const CStore& store, long edges) {
  CFigures figures{edges, 0, 0.0, 0.0, 0, 0.0};
  const std::string suffix = std::to_string(edges);
  const std::string gen = "bench_gen_" + suffix;
  const std::string imported = "bench_import_" + suffix;
  const std::string floor = "bench_copy_" + suffix;
  const std::string file = store.work + "/network_" + suffix + ".xml";

  createDb(store, gen);
  shell(psql(store, gen) + " -v nodes=" + std::to_string(edges / 10) + " -v edges=" + suffix + " -f " +
        quoted(store.root + "/bench/genstore.sql"));
  shell("PGPORT=" + store.port + " " + quoted(store.bin + "/torvexdump") + " -h " + quoted(store.host) + " " + gen +
        " " + quoted(file) + " >/dev/null");
  dropDb(store, gen);
  struct stat st;
  if (stat(file.c_str(), &st) != 0) throw std::runtime_error("torvexdump wrote no " + file);
  figures.fileBytes = static_cast<long long>(st.st_size);

  createDb(store, imported);
  importInChild(store, imported, file, figures);
  createDb(store, floor);
  figures.copySeconds = copyFloor(store, imported, floor);
  dropDb(store, imported);
  dropDb(store, floor);
  std::remove(file.c_str());
  return figures;
}

void report(const CFigures& f) {
  std::printf(
      "%9ld edges, %6ld nodes, file %6.1f MB: import %8.1f s, peak %7.1f MB "
      "(%5.0f bytes/edge), %9llu statements; COPY %6.2f s, import/COPY %6.0fx\n",
      f.edges, f.edges / 10, static_cast<double>(f.fileBytes) / 1e6, f.importSeconds, f.peakBytes / 1e6,
      f.peakBytes / static_cast<double>(f.edges), f.statements, f.copySeconds, f.importSeconds / f.copySeconds);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool pinned = true;
  long edges = 1000000;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--unpinned")
      pinned = false;
    else
      edges = std::atol(argv[i]);
  }
  if (edges < 10) {
    std::fprintf(stderr, "usage: import_bench [--unpinned] [edges]   (edges at least 10)\n");
    return 2;
  }

  CStore store;
  store.root = dirOf(dirOf(__FILE__));
  const std::string tree = bench::buildTree();
  if (tree.empty()) {
    std::fprintf(stderr, "cannot find the build tree\n");
    return 1;
  }
  store.bin = tree + "/src";
  char work[] = "/tmp/torvexbench.XXXXXX";
  if (!mkdtemp(work)) {
    std::fprintf(stderr, "cannot make a scratch folder under /tmp\n");
    return 1;
  }
  store.work = work;
  const std::string storeDir = store.work + "/store";
  const std::string pgstore = "bash " + quoted(store.root + "/scripts/pgstore.sh");

  int status = 0;
  try {
    shell(pgstore + " start " + quoted(storeDir));
    store.host = firstLine(storeDir + "/host");
    store.port = firstLine(storeDir + "/port");
    if (pinned) {
      store.cpu = lastCpu();
      pinServer(store);
      std::printf("the import and the store's server run on processor %d\n", store.cpu);
    }
    const CFigures small = runSize(store, edges / 10);
    report(small);
    const CFigures large = runSize(store, edges);
    report(large);
    std::printf(
        "growth from %ld to %ld edges: %.1fx the time (target: at most about 12x); "
        "peak memory %.0f bytes per edge (target: at most 6144)\n",
        small.edges, large.edges, large.importSeconds / small.importSeconds,
        large.peakBytes / static_cast<double>(large.edges));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "import_bench: %s\n", e.what());
    status = 1;
  }
  std::system((pgstore + " stop " + quoted(storeDir) + " >/dev/null 2>&1").c_str());
  std::system(("rm -rf -- " + quoted(store.work)).c_str());
  return status;
}
