// Small file helpers that the benchmark programs share.
#ifndef TORVEX_BENCHFILES_H
#define TORVEX_BENCHFILES_H

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// The first line of a file, such as the store's host or port file.
inline std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line)) throw std::runtime_error("cannot read " + path);
  return line;
}

// The folder that holds a path ("." for a bare name).
inline std::string dirOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The build tree that holds the running program: the folder above the one
// of its own file. Empty when the program file cannot be found.
inline std::string buildTree() {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = '\0';
  return dirOf(dirOf(self));
}

// A fresh folder /tmp/NAME.XXXXXX; empty, with the reason printed, when
// none can be made.
inline std::string tempDir(const std::string& name) {
  std::string dir = "/tmp/" + name + ".XXXXXX";
  if (mkdtemp(&dir[0])) return dir;
  std::perror("mkdtemp");
  return "";
}

// A file's size in bytes, -1 when it cannot be found.
inline long fileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// The lines of a file that hold the text.
inline long linesHolding(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  long lines = 0;
  std::string line;
  while (std::getline(in, line))
    if (line.find(text) != std::string::npos) ++lines;
  return lines;
}

// The edge elements of a Torvex file.
inline long edgesIn(const std::string& path) { return linesHolding(path, "<edge "); }

// The floor of a read: the file's bytes read in pieces, and nothing done
// with them.
inline bool readBytesOnly(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  std::vector<char> piece(1 << 16);
  while (read(fd, piece.data(), piece.size()) > 0) {
  }
  close(fd);
  return true;
}

}  // namespace bench

#endif
