#include "tokenstream.h"

#include <cstring>

#include "common.h"

namespace kiv {
namespace graphparse {

TokenStream::TokenStream(const std::string& filename) : _separators(", \t\n\r"), _bFirst(false), _pos(_chLine) {
  _chLine[0] = '\0';
  open(filename);
}

TokenStream::~TokenStream() { _fin.close(); }

void TokenStream::open(const std::string& filename) {
  _fin.open(filename.c_str(), std::ios::in);
  if (!_fin.is_open()) throw kiv_exception("could not open file " + filename);
}

bool TokenStream::readLine() {
  // getline stores at most kLineSize - 1 characters and fails on a longer
  // line; a failed stream fails every later read as well.
  if (!_fin.getline(_chLine, kLineSize)) {
    _chLine[0] = '\0';
    _pos = _chLine;
    return false;
  }
  _pos = _chLine;
  return true;
}

const char* TokenStream::take() {
  const char* seps = _separators.c_str();
  char* start = _pos + std::strspn(_pos, seps);
  if (*start == '\0') {
    _pos = start;
    return nullptr;
  }
  char* end = start + std::strcspn(start, seps);
  if (*end == '\0') {
    _pos = end;
  } else {
    *end = '\0';
    _pos = end + 1;
  }
  return start;
}

const char* TokenStream::first() {
  const char* token = nullptr;
  while (token == nullptr && readLine()) token = take();
  _bFirst = true;
  return token;
}

const char* TokenStream::next() {
  if (!_bFirst) return first();
  const char* token = take();
  while (token == nullptr && readLine()) token = take();
  return token;
}

}  // namespace graphparse
}  // namespace kiv
