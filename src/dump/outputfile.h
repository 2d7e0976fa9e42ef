// Where the bytes of an export go.
#ifndef TORVEX_OUTPUTFILE_H
#define TORVEX_OUTPUTFILE_H

#include <sys/stat.h>

#include <csignal>
#include <ostream>
#include <string>

#include "dump/fdbuf.h"
#include "dump/temporaryfile.h"

namespace torvex {
namespace dump {

// While it lives, a write to a pipe whose reader went away fails with a
// reason instead of ending the process without a word.
class CSigpipeIgnored {
 public:
  CSigpipeIgnored();
  ~CSigpipeIgnored();
  CSigpipeIgnored(const CSigpipeIgnored&) = delete;
  CSigpipeIgnored& operator=(const CSigpipeIgnored&) = delete;

 private:
  struct sigaction _previous;
};

// A regular file is written through a temporary beside it, which replaces it
// only once it is complete, so that a failed export leaves no half file;
// symbolic links are followed to the file they name, and a replaced file
// keeps its mode and owner. When no such temporary can be made (a folder the
// user may not write, an owner it cannot be given), an existing file that is
// writable is written in place. Anything else that exists (a FIFO, a device)
// is written directly. A failure is reported with its reason and ends the
// run with status 1; so does a pipe whose reader went away.
class COutputFile {
 public:
  explicit COutputFile(const std::string& path);
  COutputFile(const COutputFile&) = delete;
  COutputFile& operator=(const COutputFile&) = delete;

  std::ostream& stream() { return _out; }
  // Writes out the rest and puts the file in place.
  void commit();

 private:
  [[noreturn]] void fail(const char* what, int error) const;
  void openRegular();
  int openTemporary(const struct stat* existing, int& error);

  CSigpipeIgnored _sigpipe;
  std::string _sPath;    // as given, for the messages
  std::string _sTarget;  // the file that a temporary replaces
  CTemporaryFile _temp;
  CFdBuf _buf;
  std::ostream _out;
};

}  // namespace dump
}  // namespace torvex

#endif
