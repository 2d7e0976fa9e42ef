#include "dump/outputfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

#include "common/runexit.h"

namespace torvex {
namespace dump {

namespace {

// As many links as the system itself follows in one path.
const int kMaxLinks = 40;

// The folder part of a path, with its "/"; "" for a bare name.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The name that the chain of symbolic links at path ends in, whether or not
// a file of that name exists. False with the reason in error.
bool followLinks(const std::string& path, std::string& target, int& error) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    const bool found = lstat(current.c_str(), &st) == 0;
    if (!found && errno != ENOENT) {
      error = errno;
      return false;
    }
    if (!found || !S_ISLNK(st.st_mode)) {
      target = current;
      return true;
    }
    if (hops == kMaxLinks) {
      error = ELOOP;
      return false;
    }
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n;
    while ((n = readlink(current.c_str(), link.data(), link.size())) >= static_cast<ssize_t>(link.size()))
      link.resize(link.size() * 2);
    if (n < 0) {
      error = errno;
      return false;
    }
    const std::string next(link.data(), static_cast<std::size_t>(n));
    current = next[0] == '/' ? next : folderOf(current) + next;
  }
}

mode_t createMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

CSigpipeIgnored::CSigpipeIgnored() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &_previous);
}

CSigpipeIgnored::~CSigpipeIgnored() { sigaction(SIGPIPE, &_previous, nullptr); }

COutputFile::COutputFile(const std::string& path) : _sPath(path), _out(&_buf) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
    openRegular();
  } else if (S_ISDIR(st.st_mode)) {
    fail("write", EISDIR);
  } else {
    // The lines printed so far come first when the file is standard output.
    std::cout.flush();
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("write", errno);
    _buf.attach(fd);
  }
}

void COutputFile::openRegular() {
  int error = 0;
  if (!followLinks(_sPath, _sTarget, error)) fail("create", error);
  struct stat st;
  const bool exists = stat(_sTarget.c_str(), &st) == 0;
  int fd = openTemporary(exists ? &st : nullptr, error);
  if (fd < 0) {
    if (!exists) fail("create", error);
    fd = open(_sTarget.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fail("write", errno);
  }
  _buf.attach(fd);
}

// The temporary beside the target, with the mode and owner of the file it
// replaces, or those of a new file; -1 with the reason in error when it
// cannot be made so.
int COutputFile::openTemporary(const struct stat* existing, int& error) {
  const int fd = _temp.create(folderOf(_sTarget));
  struct stat own;
  bool made = fd >= 0 && fstat(fd, &own) == 0;
  if (made && existing && (own.st_uid != existing->st_uid || own.st_gid != existing->st_gid))
    made = fchown(fd, existing->st_uid, existing->st_gid) == 0;
  if (made) made = fchmod(fd, existing ? existing->st_mode & 07777 : createMode()) == 0;
  if (made) return fd;
  error = errno;
  if (fd >= 0) close(fd);
  _temp.remove();
  return -1;
}

void COutputFile::commit() {
  _out.flush();
  const int error = _buf.finish();
  if (error != 0) fail("write", error);
  if (_temp.exists() && !_temp.moveTo(_sTarget)) fail("write", errno);
}

void COutputFile::fail(const char* what, int error) const {
  failRun("Error saving the output file: could not " + std::string(what) + " file " + _sPath + ": " +
          std::strerror(error) + "\n");
}

}  // namespace dump
}  // namespace torvex
