// Files for the fuzz targets whose readers take file names: one scratch
// folder per fuzzing process, removed with what it holds when the process
// ends. It lies in memory where the machine has a memory file system: every
// input is written once, and a disk would take most of the time.
#ifndef TORVEX_FUZZSCRATCH_H
#define TORVEX_FUZZSCRATCH_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class CFuzzScratch {
 public:
  CFuzzScratch() {
    std::error_code ec;
    std::string tmpl = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
    tmpl += "/torvexfuzz.XXXXXX";
    if (mkdtemp(&tmpl[0]) == nullptr) std::abort();
    _sDir = tmpl;
  }
  CFuzzScratch(const CFuzzScratch&) = delete;
  CFuzzScratch& operator=(const CFuzzScratch&) = delete;
  ~CFuzzScratch() {
    std::error_code ec;
    std::filesystem::remove_all(_sDir, ec);
  }

  std::string path(const std::string& name) const { return _sDir + "/" + name; }

  // The bytes as the named file, whose path is returned.
  std::string write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    const std::string p = path(name);
    std::ofstream out(p.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
    return p;
  }

  // A binary matrix pair from one input: two bytes, low first, give the
  // length of the header file; what follows it is the data file. Returns
  // the pair's base name.
  std::string writePair(const std::string& base, const std::uint8_t* data, std::size_t size) const {
    std::size_t headerSize = size >= 2 ? static_cast<std::size_t>(data[0] | (data[1] << 8)) : 0;
    const std::size_t skip = size >= 2 ? 2 : size;
    if (headerSize > size - skip) headerSize = size - skip;
    write(base + ".##h", data + skip, headerSize);
    write(base + ".##d", data + skip + headerSize, size - skip - headerSize);
    return path(base);
  }

 private:
  std::string _sDir;
};

inline const CFuzzScratch& fuzzScratch() {
  static const CFuzzScratch scratch;
  return scratch;
}

#endif
