// The library's pseudo-random generator: a Mersenne Twister over 351
// words of 32 bits (parameter set MT11213A of its authors' paper).
#ifndef KIV_MERSENNETWISTER_H
#define KIV_MERSENNETWISTER_H

#include <array>
#include <cstdint>

namespace kiv {
namespace util {

class CMersenneTwister {
 public:
  explicit CMersenneTwister(std::uint32_t s = 0) { seed(s); }

  void seed(std::uint32_t s);
  // The next 32-bit output.
  std::uint32_t operator()();
  // A uniformly distributed integer in [min, max]; min must not exceed max.
  int uniform(int min, int max);

  bool operator==(const CMersenneTwister& other) const { return _index == other._index && _state == other._state; }
  bool operator!=(const CMersenneTwister& other) const { return !(*this == other); }

 private:
  static constexpr int kWords = 351;
  void twist();

  std::array<std::uint32_t, kWords> _state;
  int _index;
};

}  // namespace util
}  // namespace kiv

#endif
