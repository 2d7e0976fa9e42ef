// An edge insert that the store refuses for its row is passed over; one that
// fails for anything else (the store's resources, a timeout or cancel, a
// lock, a missing right, the connection, an internal error) ends the run
// with nothing stored, as a failed statement of the import always does.
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "importfixture.h"
#include "storefixture.h"

namespace {

using testimport::CImportRun;
using testimport::CScratchDir;
using testimport::importFile;
using testimport::torvexDocument;
using teststore::CScratchDb;
using teststore::CScratchRole;
using teststore::host;
using teststore::Rows;

const int kNodes = 1000;
const int kSteps = 3;  // edges per node
const char* const kFaultEdge = "n500_Agent2Agent_n501";

// Agents n0 to n999, each with edges to the next three: 3000 edges.
std::string agentRing() {
  std::string nodes;
  std::string edges;
  for (int i = 0; i < kNodes; ++i) {
    nodes += "<node id=\"n" + std::to_string(i) + "\"/>";
    for (int step = 1; step <= kSteps; ++step)
      edges += "<edge source=\"n" + std::to_string(i) + "\" target=\"n" + std::to_string((i + step) % kNodes) +
               "\" type=\"double\" value=\"1\"/>";
  }
  return torvexDocument("<nodeset type=\"agent\" id=\"Agent\">" + nodes + "</nodeset>",
                        "<graph sourceType=\"agent\" targetType=\"agent\" id=\"g\">" + edges + "</graph>");
}

std::string edgeLine(const std::string& source, const std::string& target) {
  return source + "\tAgent\t" + target + "\tAgent\n";
}

std::string insertText(const std::string& source, const std::string& target) {
  return "insert into edge (edgeID,sourceID,targetID,edgeType) values ('" + source + "_Agent2Agent_" + target + "', '" +
         source + "', '" + target + "', 'Agent2Agent')";
}

// The line of the edge from source to target and the report of its insert.
std::string insertReport(const std::string& source, const std::string& target, const std::string& error) {
  return edgeLine(source, target) + "Error executing query " + insertText(source, target) + "\nERROR:  " + error + "\n";
}

std::string faultReport(const std::string& error) { return insertReport("n500", "n501", error); }

std::string count(CScratchDb& db, const std::string& table) { return db.query("select count(*) from " + table)[0][0]; }

// Ended at the edge of the report: its line and report are the last output,
// and nothing of the run is in the store.
void expectEndedAt(CScratchDb& db, const CImportRun& run, const std::string& report) {
  EXPECT_EQ(run.status, 1);
  const std::size_t at = run.out.find(report);
  ASSERT_NE(at, std::string::npos) << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  EXPECT_EQ(run.out.find("\tAgent\n", at + report.size()), std::string::npos) << run.out.substr(at);
  EXPECT_EQ(run.out.find("Done \n", at), std::string::npos) << run.out.substr(at);
  for (const char* table : {"document", "node", "agent", "node2document", "edge", "edgetypes"})
    EXPECT_EQ(count(db, table), "0") << table;
}

TEST(ImportFaults, OnlyARefusedRowIsPassedOver) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  const char* const trigger =
      "create table fault (edgeid text primary key, code text not null);"
      "create function raise_fault() returns trigger language plpgsql as $$ declare c text; begin "
      "select code into c from fault where edgeid = new.edgeid; "
      "if found then raise exception 'store fault %', c using errcode = c; end if; return new; end $$;"
      "create trigger raise_fault before insert on edge for each row execute function raise_fault()";
  struct CCase {
    const char* code;
    bool passedOver;
  };
  const std::vector<CCase> cases = {
      {"22012", true},  {"23514", true},  {"44000", true},  {"P0001", true},  {"53100", false},
      {"53200", false}, {"57014", false}, {"55P03", false}, {"40001", false}, {"40P01", false},
      {"42501", false}, {"08006", false}, {"58030", false}, {"XX000", false},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.code);
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(trigger);
    db.query(std::string("insert into fault values ('") + kFaultEdge + "', '" + c.code + "')");
    const CImportRun run = importFile(db.name(), file, {"-h", host()});
    const std::string error = std::string("store fault ") + c.code;
    if (!c.passedOver) {
      expectEndedAt(db, run, faultReport(error));
      // The line of every edge before it.
      EXPECT_NE(run.out.find("n499\tAgent\tn502\tAgent\n"), std::string::npos);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(faultReport(error) + "CONTEXT:  "), std::string::npos) << run.out.substr(0, 2000);
    const std::string end = "Done \n1 statement was refused and passed over\n";
    ASSERT_GE(run.out.size(), end.size());
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end);
    EXPECT_EQ(count(db, "edge"), std::to_string(kNodes * kSteps - 1));
    EXPECT_EQ(db.query(std::string("select count(*) from edge where edgeid = '") + kFaultEdge + "'"), Rows{{"0"}});
    EXPECT_EQ(count(db, "node"), std::to_string(kNodes));
  }
}

TEST(ImportFaults, TimeoutsEndTheRun) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  {
    SCOPED_TRACE("lock timeout");
    // Another session keeps edge from taking rows while the import runs.
    CScratchDb db(CScratchDb::TPL_EMPTY);
    PGconn* other = db.conn();
    db.query("begin");
    db.query("lock table edge in share mode");
    const CImportRun run = importFile(db.name(), file, {"-h", host()}, {{"PGOPTIONS", "-c lock_timeout=200"}});
    db.query("rollback");
    EXPECT_EQ(PQtransactionStatus(other), PQTRANS_IDLE);
    expectEndedAt(db, run, insertReport("n0", "n1", "canceling statement due to lock timeout"));
  }
  {
    SCOPED_TRACE("statement timeout");
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(std::string("create function slow() returns trigger language plpgsql as $$ begin "
                         "if new.edgeid = '") +
             kFaultEdge +
             "' then perform pg_sleep(5); end if; return new; end $$;"
             "create trigger slow before insert on edge for each row execute function slow()");
    const CImportRun run = importFile(db.name(), file, {"-h", host()}, {{"PGOPTIONS", "-c statement_timeout=300"}});
    expectEndedAt(db, run, faultReport("canceling statement due to statement timeout"));
  }
}

TEST(ImportFaults, RoleWithoutInsertOnEdgeStoresNothing) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  CScratchDb db(CScratchDb::TPL_EMPTY);
  CScratchRole importer(db);
  db.query("grant select, insert, update on all tables in schema public to " + importer.name() +
           "; grant usage on all sequences in schema public to " + importer.name() + "; revoke insert on edge from " +
           importer.name());
  const CImportRun run = importFile(db.name(), file, {"-h", host(), "-u", importer.name()});
  expectEndedAt(db, run, insertReport("n0", "n1", "permission denied for table edge"));
}

// Looks every few milliseconds, for a minute at most.
bool waitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 6000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The state of the process: 'S' asleep in a call, 'T' stopped.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // After the command name, which may hold anything.
  const std::size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() ? '?' : stat[end + 2];
}

// torvexload on a thread of its own, killed at the end if it still runs, as
// when a wait ran out.
class CBackgroundImport {
 public:
  CBackgroundImport(const std::string& db, const std::string& file)
      : _thread([this, db, file] {
          try {
            _run = importFile(db, file, {"-h", host()}, {}, [this](pid_t pid) { _process = pid; });
          } catch (const std::exception& e) {
            _run.err = e.what();
          }
          _bDone = true;
        }) {}
  ~CBackgroundImport() {
    if (!_thread.joinable()) return;
    if (_process > 0 && !_bDone) kill(_process, SIGKILL);
    _thread.join();
  }
  CBackgroundImport(const CBackgroundImport&) = delete;
  CBackgroundImport& operator=(const CBackgroundImport&) = delete;

  pid_t pid() const { return _process; }
  const CImportRun& finish() {
    _thread.join();
    return _run;
  }

 private:
  CImportRun _run{-1, "", ""};
  std::atomic<pid_t> _process{0};
  std::atomic<bool> _bDone{false};
  std::thread _thread;
};

// The connection of a running process to the store, taken over from /proc
// (its only socket), to be looked at and never read: what it sent that the
// store has not read, and whether the store closed its end.
class CPeerSocket {
 public:
  explicit CPeerSocket(pid_t pid) {
    const int process = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd/";
    DIR* dir = process < 0 ? nullptr : opendir(fds.c_str());
    int sockets = 0;
    int found = -1;
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
      char target[64] = {};
      if (readlink((fds + entry->d_name).c_str(), target, sizeof target - 1) > 0 &&
          std::strncmp(target, "socket:", 7) == 0) {
        ++sockets;
        found = std::atoi(entry->d_name);
      }
    }
    if (dir) closedir(dir);
    if (sockets == 1) _iFd = static_cast<int>(syscall(SYS_pidfd_getfd, process, found, 0));
    if (process >= 0) close(process);
  }
  ~CPeerSocket() {
    if (_iFd >= 0) close(_iFd);
  }
  CPeerSocket(const CPeerSocket&) = delete;
  CPeerSocket& operator=(const CPeerSocket&) = delete;

  bool valid() const { return _iFd >= 0; }
  // The process can send more only while this is below its send buffer.
  int unread() const {
    int bytes = -1;
    return ioctl(_iFd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
  }
  int sendBuffer() const {
    int bytes = -1;
    socklen_t size = sizeof bytes;
    return getsockopt(_iFd, SOL_SOCKET, SO_SNDBUF, &bytes, &size) == 0 ? bytes : -1;
  }
  bool closedByPeer() const {
    pollfd socket{_iFd, POLLRDHUP, 0};
    return poll(&socket, 1, 0) == 1 && (socket.revents & POLLHUP) != 0;
  }

 private:
  int _iFd = -1;
};

std::size_t sharedPrefix(const std::string& a, const std::string& b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

std::vector<std::string> counts(CScratchDb& db) {
  std::vector<std::string> all;
  for (const char* table : {"document", "node", "agent", "node2document", "edge", "edgetypes"})
    all.push_back(count(db, table));
  return all;
}

// The store's session ends while the importer waits, with the answers before
// the stalled statement on their way: the run ends at the first statement, in
// the order that one statement at a time sends them, that got no answer, after
// every line that such a run prints before it.
TEST(ImportFaults, LostStoreEndsTheRunAfterEveryLineBeforeIt) {
  CScratchDir dir;
  const std::string file = dir.write("ring.xml", agentRing());
  // The lines that the run prints without a fault, but for the connection.
  std::string whole;
  {
    CScratchDb db(CScratchDb::TPL_EMPTY);
    const CImportRun run = importFile(db.name(), file, {"-h", host()});
    ASSERT_EQ(run.status, 0) << run.out;
    whole = run.out.substr(run.out.find('\n') + 1);
  }
  const auto stalledInsert = [](const std::string& id) {
    return "create function stall() returns trigger language plpgsql as $$ begin "
           "if new.edgeid = '" +
           id +
           "' then perform pg_sleep(300); end if; return new; end $$;"
           "create trigger stall before insert on edge for each row execute function stall()";
  };
  // The existence checks of a stretch all go before the statements of the
  // edges before it, here before the first edge's: stalled at one of them,
  // the run ends at the first edge's type lookup. The probe of edge's columns
  // reads the row before the stalled one, and the test's own session, which
  // counts the rows, reads it without stalling.
  const std::string stalledCheck =
      std::string(
          "alter table edge rename to edge_real;"
          "create table watcher as select pg_backend_pid() as pid;"
          "create function stall(id text) returns boolean language plpgsql cost 1000000 as $$ begin "
          "if id = '") +
      kFaultEdge +
      "' and pg_backend_pid() <> (select pid from watcher) then perform pg_sleep(300); end if; "
      "return true; end $$;"
      "create view edge as select * from edge_real where stall(edgeid);"
      "insert into edge_real (edgeid, sourceid, targetid, edgetype) values "
      "('x_Agent2Agent_y', 'x', 'y', 'Agent2Agent'), ('" +
      kFaultEdge + "', 'n500', 'n501', 'Agent2Agent')";
  struct CCase {
    const char* what;
    std::string setup;
    bool sending;  // the importer waits for room to send, else for an answer
    std::string lastLine;
    std::string unanswered;
  };
  const std::vector<CCase> cases = {
      {"an insert, with many statements after it", stalledInsert("n200_Agent2Agent_n201"), true,
       edgeLine("n200", "n201"), insertText("n200", "n201")},
      {"the last insert", stalledInsert("n999_Agent2Agent_n2"), false, edgeLine("n999", "n2"),
       insertText("n999", "n2")},
      {"an existence check sent ahead", stalledCheck, false, edgeLine("n0", "n1"),
       "select * from edgetypes where edgetype='Agent2Agent'"},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.what);
    CScratchDb db(CScratchDb::TPL_EMPTY);
    db.query(c.setup);
    const std::vector<std::string> before = counts(db);
    CBackgroundImport import(db.name(), file);
    ASSERT_TRUE(waitFor([&] { return import.pid() > 0; }));
    const pid_t pid = import.pid();
    ASSERT_TRUE(waitFor([&] {
      return db.query(
                 "select count(*) from pg_stat_activity where datname = current_database() "
                 "and wait_event = 'PgSleep'") == Rows{{"1"}};
    })) << "the store never reached the stalled statement";
    CPeerSocket socket(pid);
    ASSERT_TRUE(socket.valid());
    ASSERT_TRUE(waitFor([&] {
      return processState(pid) == 'S' && (socket.unread() >= socket.sendBuffer()) == c.sending;
    })) << (c.sending ? "the importer never waited for room to send" : "the importer never waited for an answer");
    // Stopped until the store has closed its end, so that the store's last
    // answers and the end of the connection are there at once, every time,
    // when the importer looks next.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(waitFor([&] { return processState(pid) == 'T'; }));
    db.query(
        "select pg_terminate_backend(pid) from pg_stat_activity where datname = current_database() "
        "and wait_event = 'PgSleep'");
    ASSERT_TRUE(waitFor([&] { return socket.closedByPeer(); }));
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    const CImportRun& run = import.finish();

    EXPECT_EQ(run.status, 1) << run.err;
    const std::size_t at = whole.find("\n" + c.lastLine);
    ASSERT_NE(at, std::string::npos);
    const std::string expected = whole.substr(0, at + 1 + c.lastLine.size()) + "Error executing query " + c.unanswered +
                                 "\nFATAL:  terminating connection due to administrator command\n";
    const std::string out = run.out.substr(run.out.find('\n') + 1);
    const std::size_t same = sharedPrefix(out, expected);
    EXPECT_EQ(same, expected.size()) << "from the line of the first difference on:\n"
                                     << out.substr(same == 0 ? 0 : out.rfind('\n', same - 1) + 1, 2000);
    EXPECT_EQ(out.find("\tAgent\n", expected.size()), std::string::npos) << out.substr(same, 2000);
    EXPECT_EQ(counts(db), before);
  }
}

}  // namespace
