// The common header is all a caller needs for subsets and the generator.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "common.h"
#include "expect_throw.h"

using namespace kiv;

namespace {

TEST(MersenneTwister, MatchesTheStandardEngineOfTheSameParameters) {
  std::mersenne_twister_engine<std::uint32_t, 32, 351, 175, 19, 0xE4BD75F5u, 11, 0xFFFFFFFFu, 7, 0x655E5280u, 15,
                               0xFFD58000u, 17, 1812433253u>
      reference;
  // Takes both ends of the 32-bit seed range and a value between them. The state has 351 words, so
  // 1000 draws need three rounds of it.
  for (std::uint32_t seed : {0u, 42u, 0xFFFFFFFFu}) {
    util::CMersenneTwister mt(seed);
    reference.seed(seed);
    // Past the first twist of the state.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(mt(), reference()) << seed << " draw " << i;
  }
}

TEST(MersenneTwister, UniformStaysInItsClosedRange) {
  util::CMersenneTwister mt(7);
  // The smallest int is written as a difference because 2147483648 does not fit an int. In that
  // last range the number of values is 2 to the power 32, which wraps to 0 in 32 bits.
  const struct { int min, max; } ranges[] = {{0, 0}, {3, 5}, {-2, 1}, {0, 32766}, {-2147483647 - 1, 2147483647}};
  for (const auto& r : ranges) {
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
      int x = mt.uniform(r.min, r.max);
      ASSERT_GE(x, r.min);
      ASSERT_LE(x, r.max);
      sawMin = sawMin || x == r.min;
      sawMax = sawMax || x == r.max;
    }
    // The difference is taken in long long because it overflows int for the full range. Both ends
    // are expected just from narrow ranges: -2..1 has four values for 2000 draws, while 0..32766
    // could well miss an end.
    if (r.max - static_cast<long long>(r.min) < 10) {
      EXPECT_TRUE(sawMin && sawMax) << r.min << ".." << r.max;
    }
  }
}

// Puts the shared generator back as it was at process start for the
// test's length, and then as the test found it, so that the test sees the
// start state however often it runs in one process.
class FreshGenerator {
 public:
  // The members copy the shared state before the body overwrites it, and the destructor writes
  // these copies back even when an assertion ends the test early.
  FreshGenerator() : _saved(CRandomInit::_lib), _bSaved(CRandomInit::_bInitialized) {
    CRandomInit::_lib = util::CMersenneTwister(0);
    CRandomInit::_bInitialized = false;
  }
  ~FreshGenerator() {
    CRandomInit::_lib = _saved;
    CRandomInit::_bInitialized = _bSaved;
  }

 private:
  const util::CMersenneTwister _saved;
  const bool _bSaved;
};

TEST(CRandomInit, OnlyTheFirstObjectSeeds) {
  FreshGenerator fresh;
  CRandomInit first(42);
  CRandomInit second(7);
  CRandomInit third;
  EXPECT_TRUE(CRandomInit::_bInitialized);
  util::CMersenneTwister copy = CRandomInit::_lib;
  // Equality with an unused generator of seed 42 shows two things: the later objects did not seed
  // again, and constructing them drew no number.
  EXPECT_EQ(copy, util::CMersenneTwister(42));
}

TEST(RandomSubset, MarksExactlyKOfN) {
  const struct { short n, k; } cases[] = {{0, 0}, {5, 0}, {5, 5}, {10, 3}, {1, 1}, {200, 199}};
  for (const auto& c : cases) {
    // Starts with stale content of the wrong size, so the call has to resize the vector and
    // overwrite the fours; for n = 0 it must end up empty.
    NodeVec v{4, 4};
    util::randomSubset(c.n, c.k, v);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(c.n));
    int ones = 0;
    for (std::int16_t x : v) {
      EXPECT_TRUE(x == 0 || x == 1);
      ones += x;
    }
    EXPECT_EQ(ones, c.k) << c.n << " " << c.k;

    util::randomSubsetIndexed(c.n, c.k, v);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(c.k));
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_GE(v[i], 0);
      EXPECT_LT(v[i], c.n);
      if (i > 0) {
        // Strictly rising indices cannot repeat, so together with the size and the bounds this
        // proves k distinct members of 0..n-1.
        EXPECT_LT(v[i - 1], v[i]);
      }
    }
  }
  NodeVec all;
  util::randomSubsetIndexed(4, 4, all);
  EXPECT_EQ(all, (NodeVec{0, 1, 2, 3}));
}

TEST(RandomSubset, DrawsFromTheSharedGeneratorOnly) {
  const util::CMersenneTwister saved = CRandomInit::_lib;
  NodeVec none;
  util::randomSubset(6, 0, none);
  EXPECT_EQ(CRandomInit::_lib, saved);  // no draw for k = 0

  NodeVec a, b;
  util::randomSubsetIndexed(300, 20, a);
  EXPECT_NE(CRandomInit::_lib, saved);
  // Rewinding the shared generator must bring the same 20 of 300 again, which a second source of
  // randomness would almost surely spoil.
  CRandomInit::_lib = saved;
  util::randomSubsetIndexed(300, 20, b);
  EXPECT_EQ(a, b);
}

TEST(RandomSubset, RefusesSizesOutOfRange) {
  NodeVec v{1};
  const struct {
    short n, k;
    const char* msg;
  } cases[] = {
      {3, 4, "randomSubset() - invalid sizes n = 3, k = 4"},
      {3, -1, "randomSubset() - invalid sizes n = 3, k = -1"},
      {-1, 0, "randomSubset() - invalid sizes n = -1, k = 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(thrownMessage([&] { util::randomSubset(c.n, c.k, v); }), c.msg);
  EXPECT_EQ(thrownMessage([&] { util::randomSubsetIndexed(2, 3, v); }),
            "randomSubsetIndexed() - invalid sizes n = 2, k = 3");
  // The sizes are checked before the vector is touched: after four refusals it still holds its
  // single 1.
  EXPECT_EQ(v, NodeVec{1});
}

}  // namespace
