// Runs a child process and measures it: wall time from start to reaping,
// and the child's own peak resident set, so that each figure belongs to the
// one run being measured. Shared by the benchmark programs.
#ifndef TORVEX_CHILDRUN_H
#define TORVEX_CHILDRUN_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct CChildRun {
  int status;         // exit status, or 128 + the signal that ended it
  double seconds;     // wall time from start to reaping
  long peakKiB;       // the child's peak resident set
  std::string reply;  // what the child wrote to its reply pipe (runInChild)

  double peakBytes() const { return static_cast<double>(peakKiB) * 1024.0; }
};

namespace detail {

inline CChildRun reap(pid_t pid, std::chrono::steady_clock::time_point start, const std::string& what) {
  int wstatus = 0;
  rusage usage{};
  pid_t got;
  while ((got = wait4(pid, &wstatus, 0, &usage)) < 0 && errno == EINTR) {
  }
  if (got != pid) throw std::runtime_error("lost the child " + what);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return {status, took.count(), usage.ru_maxrss, std::string()};
}

}  // namespace detail

// Runs body(replyFd) in a forked child that exits with body's return value
// (125 if it throws). Whatever body writes to replyFd comes back as reply.
// Buffered output is flushed first, so that the child does not print it again.
template <class F>
CChildRun runInChild(F body) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(fds[0]);
    close(fds[1]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(error));
  }
  if (pid == 0) {
    close(fds[0]);
    int code = 125;
    try {
      code = body(fds[1]);
    } catch (...) {
    }
    std::fflush(nullptr);
    _exit(code);
  }
  close(fds[1]);
  std::string reply;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0)
      reply.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(fds[0]);
  CChildRun run = detail::reap(pid, start, "process");
  run.reply = std::move(reply);
  return run;
}

// Runs argv[0] (a path or a name on PATH) with stdout and stderr going to
// the file `log`.
inline CChildRun runProgram(const std::vector<std::string>& argv, const std::string& log) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + argv[0]);
  return detail::reap(pid, start, argv[0]);
}

// Runs argv as runProgram does, and throws unless it ends with status 0.
inline CChildRun mustRun(const std::vector<std::string>& argv, const std::string& log) {
  CChildRun run = runProgram(argv, log);
  if (run.status != 0)
    throw std::runtime_error(argv[0] + " failed with status " + std::to_string(run.status) + "; see " + log);
  return run;
}

}  // namespace bench

#endif
