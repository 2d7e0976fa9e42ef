/*
 * Makes a uniquely named folder, fills it on request and clears it away without throwing from the
 * destructor.
 */
#include "scratchdir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {

CScratchDir::CScratchDir() {
  // An array, since mkdtemp writes the final name over the X's.
  char pattern[] = "/tmp/torvextest.XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder under /tmp");
  _sPath = pattern;
}

CScratchDir::~CScratchDir() {
  // Tests may leave read-only folders behind; give them back first.
  std::error_code ec;
  // Rights are added before increment() descends into the folder. Links are passed over because
  // permissions() would change their target.
  for (auto it = std::filesystem::recursive_directory_iterator(_sPath, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ec);
  std::filesystem::remove_all(_sPath, ec);
}

std::string CScratchDir::write(const std::string& name, const std::string& bytes) const {
  const std::string file = path(name);
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) std::filesystem::create_directories(path(name.substr(0, slash)));
  std::ofstream out(file, std::ios::binary);
  out << bytes;
  // Flushing here brings a failed write to light before the path is handed out.
  if (!out.flush()) throw std::runtime_error("cannot write " + file);
  return file;
}

}  // namespace testsupport
