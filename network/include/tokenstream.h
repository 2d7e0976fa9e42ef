// A line-buffered tokenizer over one text file, for the matrix text
// readers. A token is a maximal run of characters none of which is a
// separator.
#ifndef KIV_TOKENSTREAM_H
#define KIV_TOKENSTREAM_H

#include <cstddef>
#include <fstream>
#include <string>

namespace kiv {
namespace graphparse {

// Tokens are handed out as pointers into the stream's line buffer and stay
// valid until the stream reads its next line; a null pointer means no
// token. The position inside the line belongs to the stream, so any number
// of streams may be walked side by side. Lines are read whole, whatever
// their length.
class TokenStream {
 public:
  // A line this long is no matrix text but a runaway file: refusing it
  // keeps the line buffer from growing to the file's size. The longest
  // line a writer makes, a row of 32767 cells, is under 1 MiB.
  static const std::size_t kMaxLine = std::size_t(1) << 26;

  // Opens the file for reading; throws kiv_exception when it cannot.
  explicit TokenStream(const std::string& filename);
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;
  ~TokenStream();

  // The separator set, used afresh at every step.
  std::string& separators() { return _separators; }

  // The first token of the next line that holds one. A line of kMaxLine
  // characters or more throws kiv_exception, here and in next().
  const char* first();
  // The next token of the file, crossing line ends.
  const char* next();
  // As first(): whatever is left of the current line is dropped.
  const char* lineFirst() { return first(); }
  // The next token of the current line; never reads a line.
  const char* lineNext() { return take(); }

 private:
  void open(const std::string& filename);
  // Reads the next line into _line without its line feed; false at end of
  // input, after which the stream stays ended.
  bool readLine();
  // Refills the read-ahead block; false at end of input.
  bool fill();
  // The next token from the current position, or null at the line's end.
  const char* take();

  std::ifstream _fin;
  std::string _sFilename;
  // The current line; a token ends where a zero replaced its separator.
  std::string _line;
  std::string _separators;
  bool _bFirst;
  // Where the next token of _line is searched from.
  std::size_t _pos;
  // The file is read in blocks; lines are cut out of them.
  std::string _block;
  std::size_t _blockPos;
  bool _bEnded;
};

}  // namespace graphparse
}  // namespace kiv

#endif
