#include "mersennetwister.h"

#include <cassert>

namespace kiv {
namespace util {

namespace {

// Recurrence and tempering of MT11213A.
constexpr int kShift = 175;
constexpr std::uint32_t kMatrixA = 0xE4BD75F5u;
constexpr std::uint32_t kUpperMask = 0xFFF80000u;  // the top 32 - 19 bits
constexpr std::uint32_t kLowerMask = 0x0007FFFFu;
constexpr std::uint32_t kTemperB = 0x655E5280u;
constexpr std::uint32_t kTemperC = 0xFFD58000u;
constexpr std::uint32_t kInitMultiplier = 1812433253u;

}  // namespace

void CMersenneTwister::seed(std::uint32_t s) {
  _state[0] = s;
  for (int i = 1; i < kWords; ++i) {
    std::uint32_t prev = _state[i - 1];
    _state[i] = kInitMultiplier * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
  }
  _index = kWords;
}

void CMersenneTwister::twist() {
  for (int i = 0; i < kWords; ++i) {
    std::uint32_t y = (_state[i] & kUpperMask) | (_state[(i + 1) % kWords] & kLowerMask);
    _state[i] = _state[(i + kShift) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrixA : 0u);
  }
  _index = 0;
}

std::uint32_t CMersenneTwister::operator()() {
  if (_index >= kWords) twist();
  std::uint32_t y = _state[_index++];
  y ^= y >> 11;
  y ^= (y << 7) & kTemperB;
  y ^= (y << 15) & kTemperC;
  y ^= y >> 17;
  return y;
}

int CMersenneTwister::uniform(int min, int max) {
  assert(min <= max);
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  // Outputs at or above the largest multiple of span are drawn again, so
  // that every value of the range is equally likely.
  const std::uint64_t limit = (std::uint64_t(1) << 32) / span * span;
  std::uint64_t x;
  do {
    x = (*this)();
  } while (x >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

}  // namespace util
}  // namespace kiv
