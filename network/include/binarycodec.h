// Little-endian items of binary matrix files, read and written one at a
// time. A reader refuses to read past the end of its file.
#ifndef KIV_BINARYCODEC_H
#define KIV_BINARYCODEC_H

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace kiv {
namespace graphparse {

class CBinaryReader {
 public:
  // Failures are thrown as kiv_exception "<context> - <complaint> = <filename>".
  CBinaryReader(std::istream& in, const std::string& context, const std::string& filename);

  std::int8_t byte();
  std::int16_t int16();
  std::uint16_t uint16();
  float real();
  // A length byte (0 to 127), then the text.
  std::string text();
  // Width bytes of which the first is skipped.
  std::string fixedLabel(int width);
  // A 16-bit length (0 to 1023), then the text.
  std::string variableLabel();

  // Bytes left from the current position to the end of the file.
  std::uint64_t remaining();
  // True when the next bytes are exactly these; the position stays.
  bool startsWith(const std::string& bytes);

  [[noreturn]] void fail(const std::string& complaint) const;

 private:
  // n bytes; texts end at their first zero byte.
  std::string bytes(std::size_t n);
  void raw(char* p, std::size_t n);

  std::istream& _in;
  std::string _sContext;
  std::string _sFilename;
};

// Writes the same items; the stream's state reports failures.
namespace binary {

void writeByte(std::ostream& out, std::int8_t v);
void writeShort(std::ostream& out, std::int16_t v);
void writeFloat(std::ostream& out, float v);
// The caller keeps the text within 127 bytes.
void writeString(std::ostream& out, const std::string& s);
// The caller keeps the text within 1023 bytes.
void writeLabel(std::ostream& out, const std::string& s);

}  // namespace binary

}  // namespace graphparse
}  // namespace kiv

#endif
