// An output stream buffer over a file descriptor.
#ifndef TORVEX_FDBUF_H
#define TORVEX_FDBUF_H

#include <streambuf>
#include <vector>

namespace torvex {
namespace dump {

// Owns the descriptor it is given. It keeps the reason of the first failed
// write, and every later write fails as well, so that a stream over it
// cannot go on past a lost piece.
class CFdBuf : public std::streambuf {
 public:
  CFdBuf();
  // Closes the descriptor without writing what is still buffered.
  ~CFdBuf() override;
  CFdBuf(const CFdBuf&) = delete;
  CFdBuf& operator=(const CFdBuf&) = delete;

  void attach(int fd) { _iFd = fd; }
  // Writes what is buffered and closes the descriptor; the errno of the
  // first failure, 0 when none.
  int finish();

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool drain();

  int _iFd = -1;
  int _iError = 0;
  std::vector<char> _buffer;
};

}  // namespace dump
}  // namespace torvex

#endif
