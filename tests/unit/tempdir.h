// A scratch directory for tests that read or write files; removed with
// everything in it when the object goes.
#ifndef TESTS_UNIT_TEMPDIR_H
#define TESTS_UNIT_TEMPDIR_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/kivtest.XXXXXX";
    if (mkdtemp(tmpl) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    _path = tmpl;
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }

  std::string path(const std::string& name) const { return _path + "/" + name; }

  // Writes text, byte for byte, to the named file and returns its path.
  std::string write(const std::string& name, const std::string& text) const {
    std::string p = path(name);
    std::ofstream out(p.c_str(), std::ios::binary);
    out << text;
    if (!out) ADD_FAILURE() << "could not write " << p;
    return p;
  }

  // The whole file as text.
  static std::string read(const std::string& p) {
    std::ifstream in(p.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string _path;
};

#endif
