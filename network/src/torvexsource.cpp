#include "torvexsource.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "torvexfileread.h"

namespace kiv {

namespace {

const size_t kPiece = 1 << 16;
const char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

CTorvexSource::CTorvexSource(const std::string& path)
    : _fd(-1),
      _nRemaining(0),
      _inputPos(0),
      _nChunk(kPiece),
      _bFailed(false),
      _bEnded(false),
      _bHeadDone(false),
      _bAfterCR(false),
      _pos(0) {
  _fd = openTorvexFile(path, _nRemaining);
  if (_fd < 0) _bFailed = _bEnded = true;
}

CTorvexSource::CTorvexSource(std::string bytes, size_t chunk)
    : _fd(-1),
      _nRemaining(0),
      _input(std::move(bytes)),
      _inputPos(0),
      _nChunk(std::max<size_t>(chunk, 1)),
      _bFailed(false),
      _bEnded(false),
      _bHeadDone(false),
      _bAfterCR(false),
      _pos(0) {}

CTorvexSource::~CTorvexSource() {
  if (_fd >= 0) close(_fd);
}

void CTorvexSource::drain() {
  if (_fd < 0) return;
  while (_nRemaining > 0 && !_bFailed) {
    _raw.resize(std::min(kPiece, _nRemaining));
    const ssize_t n = read(_fd, &_raw[0], _raw.size());
    if (n <= 0)
      _bFailed = true;
    else
      _nRemaining -= static_cast<size_t>(n);
  }
}

char CTorvexSource::more(size_t k) {
  while (_pos + k >= _buf.size())
    if (!refill()) return '\0';
  return _buf[_pos + k];
}

bool CTorvexSource::refill() {
  // The bytes passed go once they are the larger part, so that a long look
  // ahead does not copy its bytes again on every piece.
  if (_pos > 0 && _pos >= _buf.size() / 2) {
    _buf.erase(0, _pos);
    _pos = 0;
  }
  const size_t before = _buf.size();
  while (_buf.size() == before) {
    if (_bEnded && _bHeadDone && _pending.empty()) return false;
    if (!_bEnded && !readRaw()) _bEnded = true;
    if (_bEnded && !_bHeadDone) endHead();  // fewer than three bytes: no byte-order mark
    escape();
  }
  return true;
}

bool CTorvexSource::readRaw() {
  if (_fd >= 0) {
    if (_nRemaining == 0) return false;
    _raw.resize(std::min(kPiece, _nRemaining));
    const ssize_t n = read(_fd, &_raw[0], _raw.size());
    if (n <= 0) {
      _bFailed = true;
      return false;
    }
    _nRemaining -= static_cast<size_t>(n);
    normalise(_raw.data(), static_cast<size_t>(n));
    return true;
  }
  if (_inputPos >= _input.size()) return false;
  const size_t n = std::min(_nChunk, _input.size() - _inputPos);
  normalise(_input.data() + _inputPos, n);
  _inputPos += n;
  return true;
}

// Cuts the text at a zero byte and drops a leading byte-order mark.
void CTorvexSource::normalise(const char* p, size_t n) {
  const char* zero = static_cast<const char*>(std::memchr(p, '\0', n));
  const size_t end = zero ? static_cast<size_t>(zero - p) : n;
  size_t i = 0;
  while (i < end && !_bHeadDone) {
    _head += p[i++];
    if (_head.size() == 3) endHead();
  }
  while (i < end) {
    // Runs without a CR, and not starting just after one, go whole.
    if (!_bAfterCR) {
      const char* cr = static_cast<const char*>(std::memchr(p + i, '\r', end - i));
      const size_t run = (cr ? static_cast<size_t>(cr - p) : end) - i;
      _pending.append(p + i, run);
      i += run;
      if (i == end) break;
    }
    feed(p[i++]);
  }
  if (zero) _bEnded = true;
}

void CTorvexSource::endHead() {
  _bHeadDone = true;
  if (_head != kByteOrderMark)
    for (const char c : _head) feed(c);
  _head.clear();
}

// Turns CR LF and a lone CR into LF.
void CTorvexSource::feed(char c) {
  if (c == '\r') {
    _pending += '\n';
    _bAfterCR = true;
  } else if (c == '\n' && _bAfterCR) {
    _bAfterCR = false;
  } else {
    _pending += c;
    _bAfterCR = false;
  }
}

// Moves the normalised bytes on into the text, each "&" that starts no
// entity as "&amp;"; an "&" whose next five bytes are not read yet waits.
void CTorvexSource::escape() {
  const size_t n = _pending.size();
  size_t i = 0;
  while (i < n) {
    const char* amp = static_cast<const char*>(std::memchr(_pending.data() + i, '&', n - i));
    const size_t run = amp ? static_cast<size_t>(amp - _pending.data()) - i : n - i;
    _buf.append(_pending, i, run);
    i += run;
    if (i == n || (!_bEnded && i + 5 >= n)) break;
    _buf += startsTorvexEntity(_pending.c_str() + i) ? "&" : "&amp;";
    ++i;
  }
  _pending.erase(0, i);
}

}  // namespace kiv
