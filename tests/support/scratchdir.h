// A fresh folder under /tmp for a test's files, removed with everything in
// it when the object goes.
#ifndef TESTS_SUPPORT_SCRATCHDIR_H
#define TESTS_SUPPORT_SCRATCHDIR_H

#include <string>

namespace testsupport {

class CScratchDir {
 public:
  CScratchDir();
  ~CScratchDir();
  CScratchDir(const CScratchDir&) = delete;
  CScratchDir& operator=(const CScratchDir&) = delete;

  const std::string& path() const { return _sPath; }
  std::string path(const std::string& name) const { return _sPath + "/" + name; }

  // Writes the bytes to the file of that name (which may name a subfolder)
  // and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string _sPath;
};

}  // namespace testsupport

#endif
