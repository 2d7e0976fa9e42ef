// Imports a generated network into an empty store and sets the figures
// against the floor: COPY of the very rows that the import wrote, into the
// same tables of another empty store, timed in the same run.
//
// For each size a store is filled by bench/genstore.sql (a tenth as many
// nodes as edges) and exported with torvexdump; that file is then imported
// by torvexload's run in a child process of its own, so that its peak memory
// is its own, and the child counts the statements it sends and the times it
// waited for an answer. The store is a throwaway one of scripts/pgstore.sh.
//
// Each size runs pinned, the import and the store's server processes on one
// processor, and unpinned, as a user runs it, several times each; every
// import is followed by its COPY floor under the same pinning. The store's
// share is the CPU time of its server processes over the import's wall time.
//
// Usage: import_bench [--runs N] [edges]   (default 3 runs, 1000000 edges;
// a tenth of it runs first)

#include <libpq-fe.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "childrun.h"
#include "load/importquery.h"
#include "load/loadrun.h"
#include "load/statementpipeline.h"
#include "spread.h"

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
  pid_t postmaster = 0;
  int cpu = -1;  // the processor of the import and the server, -1 for any
};

// One import and its floor.
struct CRun {
  double importSeconds;
  double copySeconds;
  double peakBytes;
  double storeSeconds;  // CPU time of the store's server processes
  unsigned long long statements;
  unsigned long long waits;
};

struct CSize {
  long edges;
  long long fileBytes;
  std::vector<CRun> pinned;
  std::vector<CRun> unpinned;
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

// The processors this program was given, on which "unpinned" runs.
cpu_set_t everyCpu;

bool pinTo(pid_t pid, int cpu) {
  cpu_set_t set = everyCpu;
  if (cpu >= 0) {
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
  }
  return sched_setaffinity(pid, sizeof set, &set) == 0;
}

// The last processor this program may run on.
int lastCpu() {
  CPU_ZERO(&everyCpu);
  if (sched_getaffinity(0, sizeof everyCpu, &everyCpu) != 0)
    throw std::runtime_error("cannot read the processor affinity");
  int last = -1;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &everyCpu)) last = i;
  return last;
}

pid_t postmasterOf(const CStore& store) {
  PGconn* conn = connect(store, "postgres");
  PGresult* res = PQexec(conn, "SHOW data_directory");
  const std::string dataDir =
      PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 ? PQgetvalue(res, 0, 0) : "";
  PQclear(res);
  PQfinish(conn);
  if (dataDir.empty()) throw std::runtime_error("cannot find the store's data folder");
  const pid_t postmaster = static_cast<pid_t>(std::atol(firstLine(dataDir + "/postmaster.pid").c_str()));
  if (postmaster <= 0) throw std::runtime_error("cannot find the store's server process");
  return postmaster;
}

// Pins the store's postmaster, and so every server process it starts from
// now on, to the store's processor (or lets it run on any).
void pinServer(const CStore& store) {
  if (!pinTo(store.postmaster, store.cpu))
    throw std::runtime_error("cannot pin the store's server to processor " + std::to_string(store.cpu));
}

// The CPU seconds of the server processes that have ended so far: the
// postmaster's reaped children.
double serverSeconds(const CStore& store) {
  std::ifstream in("/proc/" + std::to_string(store.postmaster) + "/stat");
  std::string line;
  std::getline(in, line);
  // The fields after the command's closing parenthesis, from the state on.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::vector<std::string> field;
  for (std::string f; fields >> f;) field.push_back(f);
  if (field.size() < 15) throw std::runtime_error("cannot read the store's CPU time");
  // cutime and cstime, fields 16 and 17 of the whole line.
  return (std::atof(field[13].c_str()) + std::atof(field[14].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits until no server process serves db any more, so that its CPU time
// has been counted.
void awaitBackendEnd(const CStore& store, const std::string& db) {
  PGconn* conn = connect(store, "postgres");
  for (int i = 0; i < 500; ++i) {
    PGresult* res = PQexec(conn, ("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + db + "'").c_str());
    const bool gone = PQresultStatus(res) == PGRES_TUPLES_OK && std::string(PQgetvalue(res, 0, 0)) == "0";
    PQclear(res);
    if (gone) break;
    usleep(10000);
  }
  PQfinish(conn);
  usleep(50000);
}

// Runs the import of file into db in a child: its wall time, peak resident
// memory, statements, waits and the store's CPU time.
void importInChild(const CStore& store, const std::string& db, const std::string& file, CRun& figures) {
  const double storeBefore = serverSeconds(store);
  const bench::CChildRun run = bench::runInChild([&](int replyFd) {
    if (!std::freopen("/dev/null", "w", stdout) || !pinTo(0, store.cpu)) return 125;
    setenv("PGPORT", store.port.c_str(), 1);
    std::vector<std::string> args = {"torvexload", "-h", store.host, db, file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const int status = torvex::load::run(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    // The statements of the transaction's frame wait one at a time.
    const CPipelineTally piped = CStatementPipeline::tally();
    const unsigned long long counts[2] = {piped.statements + statementsSent(), piped.waits + statementsSent()};
    if (write(replyFd, counts, sizeof counts) != static_cast<ssize_t>(sizeof counts)) return 126;
    return status;
  });
  awaitBackendEnd(store, db);
  figures.storeSeconds = serverSeconds(store) - storeBefore;
  figures.importSeconds = run.seconds;
  unsigned long long counts[2] = {0, 0};
  if (run.status != 0 || run.reply.size() != sizeof counts)
    throw std::runtime_error("the import of " + file + " failed");
  std::memcpy(counts, run.reply.data(), sizeof counts);
  figures.statements = counts[0];
  figures.waits = counts[1];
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

CRun runOnce(const CStore& store, const std::string& file, long edges, int n) {
  CRun figures{0.0, 0.0, 0.0, 0.0, 0, 0};
  const std::string suffix = std::to_string(edges) + "_" + std::to_string(n);
  const std::string imported = "bench_import_" + suffix;
  const std::string floor = "bench_copy_" + suffix;
  createDb(store, imported);
  importInChild(store, imported, file, figures);
  createDb(store, floor);
  if (!pinTo(0, store.cpu)) throw std::runtime_error("cannot pin the benchmark");
  figures.copySeconds = copyFloor(store, imported, floor);
  dropDb(store, imported);
  dropDb(store, floor);
  return figures;
}

CSize runSize(CStore& store, long edges, int runs, int cpu) {
  CSize size{edges, 0, {}, {}};
  const std::string suffix = std::to_string(edges);
  const std::string gen = "bench_gen_" + suffix;
  const std::string file = store.work + "/network_" + suffix + ".xml";

  store.cpu = -1;
  pinServer(store);
  if (!pinTo(0, -1)) throw std::runtime_error("cannot unpin the benchmark");
  createDb(store, gen);
  shell(psql(store, gen) + " -v nodes=" + std::to_string(edges / 10) + " -v edges=" + suffix + " -f " +
        quoted(store.root + "/bench/genstore.sql"));
  shell("PGPORT=" + store.port + " " + quoted(store.bin + "/torvexdump") + " -h " + quoted(store.host) + " " + gen +
        " " + quoted(file) + " >/dev/null");
  dropDb(store, gen);
  struct stat st;
  if (stat(file.c_str(), &st) != 0) throw std::runtime_error("torvexdump wrote no " + file);
  size.fileBytes = static_cast<long long>(st.st_size);

  // Alternately, so that a change in the machine's load meets both.
  for (int n = 0; n < runs; ++n) {
    for (bool pinned : {true, false}) {
      store.cpu = pinned ? cpu : -1;
      pinServer(store);
      (pinned ? size.pinned : size.unpinned).push_back(runOnce(store, file, edges, n));
    }
  }
  store.cpu = -1;
  pinServer(store);
  pinTo(0, -1);
  std::remove(file.c_str());
  return size;
}

template <typename Figure>
bench::CSpread spread(const std::vector<CRun>& runs, Figure figure) {
  std::vector<double> values;
  for (const CRun& run : runs) values.push_back(figure(run));
  return bench::CSpread::of(values);
}

void reportMode(const char* mode, const CSize& size, const std::vector<CRun>& runs) {
  const bench::CSpread import = spread(runs, [](const CRun& r) { return r.importSeconds; });
  const bench::CSpread copy = spread(runs, [](const CRun& r) { return r.copySeconds; });
  const bench::CSpread ratio = spread(runs, [](const CRun& r) { return r.importSeconds / r.copySeconds; });
  const bench::CSpread store = spread(runs, [](const CRun& r) { return r.storeSeconds / r.copySeconds; });
  const bench::CSpread share = spread(runs, [](const CRun& r) { return 100.0 * r.storeSeconds / r.importSeconds; });
  const bench::CSpread peak = spread(runs, [](const CRun& r) { return r.peakBytes; });
  const double edges = static_cast<double>(size.edges);
  std::printf(
      "  %-8s import %7.2f %7.2f %7.2f s, COPY %6.2f %6.2f %6.2f s, import/COPY %5.2f %5.2f %5.2fx (target 4x)\n"
      "           the store's CPU: %5.2f %5.2f %5.2fx COPY, %3.0f %3.0f %3.0f%% of the import's time\n"
      "           %llu statements, %llu waits (%.2f per edge); peak %.1f MB, %.0f bytes per edge (target 1024)\n",
      mode, import.min, import.median, import.max, copy.min, copy.median, copy.max, ratio.min, ratio.median, ratio.max,
      store.min, store.median, store.max, share.min, share.median, share.max, runs.front().statements,
      runs.front().waits, static_cast<double>(runs.front().waits) / edges, peak.max / 1e6, peak.max / edges);
}

double medianImport(const std::vector<CRun>& runs) {
  return spread(runs, [](const CRun& r) { return r.importSeconds; }).median;
}

void report(const CSize& size) {
  std::printf("%ld edges, %ld nodes, file %.1f MB (min, median, max of %zu runs)\n", size.edges, size.edges / 10,
              static_cast<double>(size.fileBytes) / 1e6, size.pinned.size());
  reportMode("pinned", size, size.pinned);
  reportMode("unpinned", size, size.unpinned);
  std::printf("  unpinned/pinned %.2fx (target at most 1.5x)\n",
              medianImport(size.unpinned) / medianImport(size.pinned));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  long edges = 1000000;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else
      edges = std::atol(argv[i]);
  }
  if (edges < 10 || runs < 1) {
    std::fprintf(stderr, "usage: import_bench [--runs N] [edges]   (edges at least 10)\n");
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
    const int cpu = lastCpu();
    store.postmaster = postmasterOf(store);
    std::printf("pinned: the import and the store's server run on processor %d\n", cpu);
    const CSize small = runSize(store, edges / 10, runs, cpu);
    report(small);
    const CSize large = runSize(store, edges, runs, cpu);
    report(large);
    std::printf("growth from %ld to %ld edges: pinned %.1fx, unpinned %.1fx the time (linear: %.0fx)\n", small.edges,
                large.edges, medianImport(large.pinned) / medianImport(small.pinned),
                medianImport(large.unpinned) / medianImport(small.unpinned),
                static_cast<double>(large.edges) / static_cast<double>(small.edges));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "import_bench: %s\n", e.what());
    status = 1;
  }
  std::system((pgstore + " stop " + quoted(storeDir) + " >/dev/null 2>&1").c_str());
  std::system(("rm -rf -- " + quoted(store.work)).c_str());
  return status;
}
