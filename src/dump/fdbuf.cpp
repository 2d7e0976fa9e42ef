/*
 * Collects output in a 64 KiB buffer and hands it to a file descriptor when the buffer fills, on a
 * flush and at finish. Each path goes through drain, whose first error sticks.
 */
#include "dump/fdbuf.h"

#include <unistd.h>

#include <cerrno>

namespace torvex {
namespace dump {

namespace {
const std::size_t kBufferBytes = 1 << 16;
}  // namespace

CFdBuf::CFdBuf() : _buffer(kBufferBytes) { setp(_buffer.data(), _buffer.data() + _buffer.size()); }

CFdBuf::~CFdBuf() {
  if (_iFd >= 0) close(_iFd);
}

bool CFdBuf::drain() {
  const char* p = pbase();
  while (_iError == 0 && p < pptr()) {
    // A write may take fewer bytes than offered, so the loop goes on from p; EINTR changes neither
    // p nor the error and simply repeats the call.
    const ssize_t n = write(_iFd, p, static_cast<std::size_t>(pptr() - p));
    if (n > 0)
      p += n;
    else if (n < 0 && errno != EINTR)
      _iError = errno;
    else if (n == 0)
      _iError = EIO;
  }
  // Resets the buffer after a failure too: the unwritten bytes are dropped and the kept error
  // reports it.
  setp(_buffer.data(), _buffer.data() + _buffer.size());
  return _iError == 0;
}

CFdBuf::int_type CFdBuf::overflow(int_type ch) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  *pptr() = traits_type::to_char_type(ch);
  pbump(1);
  return ch;
}

int CFdBuf::sync() { return drain() ? 0 : -1; }

int CFdBuf::finish() {
  drain();
  if (_iFd >= 0 && close(_iFd) != 0 && _iError == 0) _iError = errno;
  // Keeps the destructor from closing the descriptor again.
  _iFd = -1;
  return _iError;
}

}  // namespace dump
}  // namespace torvex
