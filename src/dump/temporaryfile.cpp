#include "dump/temporaryfile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace torvex {
namespace dump {

namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
const int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The path that the handler removes: set, and cleared again, only while the
// signals are held, and read by the handler only.
std::atomic<const char*> gPath{nullptr};
struct sigaction gPrevious[kSignalCount];

// Only async-signal-safe calls. SA_RESETHAND has restored the default action
// already and the signal is blocked until the handler returns, so the raised
// signal ends the process right after it.
extern "C" void removeAndRaise(int sig) {
  const char* path = gPath.load();
  if (path != nullptr) unlink(path);
  raise(sig);
}

// While it lives SIGINT, SIGTERM and SIGHUP wait, so that no signal comes
// between a file's creation, renaming or removal and the path's change.
class CSignalsHeld {
 public:
  CSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kSignals) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &_previous);
  }
  ~CSignalsHeld() { sigprocmask(SIG_SETMASK, &_previous, nullptr); }
  CSignalsHeld(const CSignalsHeld&) = delete;
  CSignalsHeld& operator=(const CSignalsHeld&) = delete;

 private:
  sigset_t _previous;
};

void removeOnSignal(const char* path) {
  assert(gPath.load() == nullptr && "one temporary file at a time");
  gPath.store(path);
  struct sigaction action = {};
  action.sa_handler = removeAndRaise;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &gPrevious[i]);
    if (gPrevious[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

void keepOnSignal() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gPath.store(nullptr);
}

}  // namespace

CTemporaryFile::~CTemporaryFile() { remove(); }

int CTemporaryFile::create(const std::string& folder) {
  const std::string pattern = folder + ".torvex-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  CSignalsHeld held;
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  _path.swap(path);
  removeOnSignal(_path.data());
  return fd;
}

bool CTemporaryFile::moveTo(const std::string& target) {
  CSignalsHeld held;
  if (std::rename(_path.data(), target.c_str()) != 0) return false;
  keepOnSignal();
  _path.clear();
  return true;
}

void CTemporaryFile::remove() {
  if (_path.empty()) return;
  CSignalsHeld held;
  const int saved = errno;
  unlink(_path.data());
  errno = saved;
  keepOnSignal();
  _path.clear();
}

}  // namespace dump
}  // namespace torvex
