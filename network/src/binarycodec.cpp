/*
 * Reads and writes the low-byte-first numbers and length-prefixed texts of a binary file. Reads go
 * through raw, which turns a short read into an exception naming the context and the file.
 * remaining and startsWith look ahead and restore the position, so the stream must be seekable.
 * The writers test neither lengths nor the stream's state, which is left to their caller.
 */
#include "binarycodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common.h"

namespace kiv {
namespace graphparse {

namespace {

const int kMaxLabel = 1023;

}  // namespace

CBinaryReader::CBinaryReader(std::istream& in, const std::string& context, const std::string& filename)
    : _in(in), _sContext(context), _sFilename(filename) {}

void CBinaryReader::fail(const std::string& complaint) const {
  throw kiv_exception(_sContext + " - " + complaint + " = " + _sFilename);
}

void CBinaryReader::raw(char* p, std::size_t n) {
  // An empty buffer's pointer may be null, and reading nothing must not fail at the end of the
  // file.
  if (n == 0) return;
  if (!_in.read(p, static_cast<std::streamsize>(n))) fail("file ends early");
}

std::int8_t CBinaryReader::byte() {
  char c = 0;
  raw(&c, 1);
  return static_cast<std::int8_t>(static_cast<unsigned char>(c));
}

std::uint16_t CBinaryReader::uint16() {
  unsigned char b[2] = {0, 0};
  raw(reinterpret_cast<char*>(b), 2);
  // Bytes 0x34 0x12 give 0x1234 on a host of either byte order.
  return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int16_t CBinaryReader::int16() { return static_cast<std::int16_t>(uint16()); }

float CBinaryReader::real() {
  unsigned char b[4] = {0, 0, 0, 0};
  raw(reinterpret_cast<char*>(b), 4);
  std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                    (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  float f;
  // Copies the bit pattern, where a cast would convert the integer's value.
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::string CBinaryReader::bytes(std::size_t n) {
  std::vector<char> buf(n);
  raw(buf.data(), n);
  // The whole field is consumed, but the text ends at its first zero byte, so padding is dropped.
  return std::string(buf.begin(), std::find(buf.begin(), buf.end(), '\0'));
}

std::string CBinaryReader::text() {
  int n = byte();
  // The length byte is signed: 128 and above come out negative.
  if (n < 0) fail("text longer than 127 bytes");
  return bytes(static_cast<std::size_t>(n));
}

std::string CBinaryReader::fixedLabel(int width) {
  // The first byte counts towards width but is dropped, so width 10 leaves 9 bytes of text.
  byte();
  return bytes(static_cast<std::size_t>(width - 1));
}

std::string CBinaryReader::variableLabel() {
  int n = int16();
  if (n < 0 || n > kMaxLabel) fail("label length out of range (" + kiv::util::toString(n) + ")");
  return bytes(static_cast<std::size_t>(n));
}

std::uint64_t CBinaryReader::remaining() {
  std::istream::pos_type here = _in.tellg();
  if (here == std::istream::pos_type(-1)) fail("file cannot be measured");
  _in.seekg(0, std::ios::end);
  std::istream::pos_type end = _in.tellg();
  _in.seekg(here);
  if (end == std::istream::pos_type(-1) || !_in) fail("file cannot be measured");
  return static_cast<std::uint64_t>(end - here);
}

bool CBinaryReader::startsWith(const std::string& want) {
  // A file too short for want is no match; without this test raw would throw.
  if (remaining() < want.size()) return false;
  std::istream::pos_type here = _in.tellg();
  std::vector<char> buf(want.size());
  raw(buf.data(), buf.size());
  _in.seekg(here);
  return std::memcmp(buf.data(), want.data(), want.size()) == 0;
}

namespace binary {

void writeByte(std::ostream& out, std::int8_t v) { out.put(static_cast<char>(v)); }

void writeShort(std::ostream& out, std::int16_t v) {
  std::uint16_t u = static_cast<std::uint16_t>(v);
  out.put(static_cast<char>(u & 0xFF));
  out.put(static_cast<char>(u >> 8));
}

void writeFloat(std::ostream& out, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, sizeof u);
  for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((u >> shift) & 0xFF));
}

void writeString(std::ostream& out, const std::string& s) {
  // Holds for at most 127 bytes, since text() refuses a longer length as negative.
  writeByte(out, static_cast<std::int8_t>(s.size()));
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

void writeLabel(std::ostream& out, const std::string& s) {
  writeShort(out, static_cast<std::int16_t>(s.size()));
  out.write(s.data(), static_cast<std::streamsize>(s.size()));
}

}  // namespace binary

}  // namespace graphparse
}  // namespace kiv
