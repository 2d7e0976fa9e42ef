/*
 * Splits a file into tokens without loading it whole: fill() reads a block, readLine() joins block
 * pieces into one line, and take() cuts tokens out of that line. Tokens are pointers into the line
 * buffer, so they hold only until the next line is read. first() starts on a new line, dropping
 * what is left of the current one, while next() runs on across lines.
 */
#include "tokenstream.h"

#include <cstring>

#include "common.h"

namespace kiv {
namespace graphparse {

namespace {

const std::size_t kBlockSize = 1 << 16;

}  // namespace

// The file is opened in binary mode, so a carriage return stays in the line; listing it as a
// separator keeps it out of the tokens.
TokenStream::TokenStream(const std::string& filename)
    : _sFilename(filename), _separators(", \t\n\r"), _bFirst(false), _pos(0), _blockPos(0), _bEnded(false) {
  open(filename);
}

TokenStream::~TokenStream() { _fin.close(); }

void TokenStream::open(const std::string& filename) {
  _fin.open(filename.c_str(), std::ios::in | std::ios::binary);
  if (!_fin.is_open()) throw kiv_exception("could not open file " + filename);
}

bool TokenStream::fill() {
  if (_bEnded) return false;
  _block.resize(kBlockSize);
  _fin.read(&_block[0], static_cast<std::streamsize>(_block.size()));
  // A short read shrinks the block to the bytes received; only an empty one marks the end.
  _block.resize(static_cast<std::size_t>(_fin.gcount()));
  _blockPos = 0;
  if (_block.empty()) _bEnded = true;
  return !_bEnded;
}

bool TokenStream::readLine() {
  _line.clear();
  _pos = 0;
  bool bAny = false;
  while (_blockPos < _block.size() || fill()) {
    bAny = true;
    const char* from = _block.data() + _blockPos;
    const std::size_t left = _block.size() - _blockPos;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', left));
    const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - from) : left;
    // Checked before appending, so a file without line feeds can't grow the buffer without bound.
    if (_line.size() + n >= kMaxLine)
      throw kiv_exception("TokenStream::readLine() - line of " + std::to_string(kMaxLine) +
                          " characters or more in file = " + _sFilename);
    _line.append(from, n);
    if (lf != nullptr) {
      // Steps over the line feed as well, which is not stored in the line.
      _blockPos += n + 1;
      return true;
    }
    _blockPos = _block.size();
  }
  // A last line without a line feed is a line like any other.
  return bAny;
}

// Cuts in place. For "a, b" the comma becomes a zero byte and _pos moves to 2; the next call skips
// the space, returns "b" and sets _pos to the line's length, after which the result is null.
const char* TokenStream::take() {
  if (_pos >= _line.size()) return nullptr;
  const char* seps = _separators.c_str();
  // A zero byte, of the file or put behind a handed-out token, ends what
  // is searched: the rest of a line after a zero of the file is dropped.
  char* base = &_line[0];
  char* start = base + _pos + std::strspn(base + _pos, seps);
  if (*start == '\0') {
    _pos = _line.size();
    return nullptr;
  }
  char* end = start + std::strcspn(start, seps);
  if (*end == '\0') {
    _pos = _line.size();
  } else {
    *end = '\0';
    _pos = static_cast<std::size_t>(end - base) + 1;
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
