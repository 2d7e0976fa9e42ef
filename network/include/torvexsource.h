#ifndef TORVEXSOURCE_H
#define TORVEXSOURCE_H

#include <cstddef>
#include <string>

namespace kiv {

// The bytes of a Torvex file in the form prepareTorvexText gives them, read
// a piece at a time: cut at a zero byte, without a byte-order mark, line
// ends normalised and every "&" that starts no entity written as "&amp;".
// Only what the reader has not passed yet is held.
class CTorvexSource {
 public:
  // The file at path, read up to the length it has when it is opened.
  explicit CTorvexSource(const std::string& path);
  // Bytes held by the caller, taken chunk bytes at a time.
  CTorvexSource(std::string bytes, size_t chunk);
  CTorvexSource(const CTorvexSource&) = delete;
  CTorvexSource& operator=(const CTorvexSource&) = delete;
  ~CTorvexSource();

  // The byte at offset k from the cursor; zero at the end of the text.
  char at(size_t k) { return _pos + k < _buf.size() ? _buf[_pos + k] : more(k); }
  // Moves the cursor on by n bytes, which at() has shown.
  void skip(size_t n) { _pos += n; }
  // The bytes from the cursor on, as far as at() has shown them since.
  const char* bytes() const { return _buf.data() + _pos; }

  // Reads the rest of the file, which the text may not need, so that a
  // failure to read any of it is seen.
  void drain();
  // True when the file could not be opened or read whole.
  bool failed() const { return _bFailed; }

 private:
  char more(size_t k);
  // Brings in the next piece of the file; false when there is none.
  bool refill();
  // The next raw bytes into _raw; false at the end of the input.
  bool readRaw();
  void normalise(const char* p, size_t n);
  void endHead();
  void feed(char c);
  void escape();

  // Input: a file or the caller's bytes.
  int _fd;
  size_t _nRemaining;
  std::string _input;
  size_t _inputPos;
  size_t _nChunk;
  std::string _raw;
  bool _bFailed;
  // No further raw byte belongs to the text: the input ended or held a zero.
  bool _bEnded;

  // The first bytes, held until it is known whether they are a byte-order mark.
  std::string _head;
  bool _bHeadDone;
  bool _bAfterCR;
  // Normalised bytes whose "&" needs bytes not read yet.
  std::string _pending;
  // The prepared text from a little before the cursor on.
  std::string _buf;
  size_t _pos;
};

}  // namespace kiv

#endif
