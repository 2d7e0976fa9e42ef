// A line-buffered tokenizer over one text file, for the matrix text
// readers. A token is a maximal run of characters none of which is a
// separator.
#ifndef KIV_TOKENSTREAM_H
#define KIV_TOKENSTREAM_H

#include <fstream>
#include <string>

namespace kiv {
namespace graphparse {

// Tokens are handed out as pointers into the stream's line buffer and stay
// valid until the stream reads its next line; a null pointer means no
// token. The position inside the line belongs to the stream, so any number
// of streams may be walked side by side.
class TokenStream {
 public:
  // Opens the file for reading; throws kiv_exception when it cannot.
  explicit TokenStream(const std::string& filename);
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;
  ~TokenStream();

  // The separator set, used afresh at every step.
  std::string& separators() { return _separators; }

  // The first token of the next line that holds one.
  const char* first();
  // The next token of the file, crossing line ends.
  const char* next();
  // As first(): whatever is left of the current line is dropped.
  const char* lineFirst() { return first(); }
  // The next token of the current line; never reads a line.
  const char* lineNext() { return take(); }

 private:
  // A line of this length or longer ends the stream.
  static const int kLineSize = 10000;

  void open(const std::string& filename);
  // Reads the next line into the buffer; false at end of input or at an
  // over-long line, after which the stream stays ended.
  bool readLine();
  // The next token from the current position, or null at the line's end.
  const char* take();

  std::ifstream _fin;
  char _chLine[kLineSize];
  std::string _separators;
  bool _bFirst;
  // Where the next token of _chLine is searched from.
  char* _pos;
};

}  // namespace graphparse
}  // namespace kiv

#endif
