// The temporary file that an export writes before it replaces its output.
#ifndef TORVEX_TEMPORARYFILE_H
#define TORVEX_TEMPORARYFILE_H

#include <string>
#include <vector>

namespace torvex {
namespace dump {

// Until it is moved into place or removed, SIGINT, SIGTERM and SIGHUP remove
// the file before they end the process as they would have (a signal that
// was ignored stays ignored). One exists at a time.
class CTemporaryFile {
 public:
  CTemporaryFile() = default;
  // Removes the file unless it was moved into place.
  ~CTemporaryFile();
  CTemporaryFile(const CTemporaryFile&) = delete;
  CTemporaryFile& operator=(const CTemporaryFile&) = delete;

  // Creates the file in folder (a path that ends in "/", or "" for the
  // current folder), readable and writable by its owner only. Its
  // descriptor, or -1 with errno set.
  int create(const std::string& folder);
  // Renames the file to target; false with errno set, the file still there.
  bool moveTo(const std::string& target);
  void remove();
  bool exists() const { return !_path.empty(); }

 private:
  std::vector<char> _path;  // terminated; empty when there is no file
};

}  // namespace dump
}  // namespace torvex

#endif
