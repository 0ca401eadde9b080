// The shortest float text against the library's over whole binades and tens
// of millions of random floats.

#include "formats/shortest_float_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/walk_sample.hpp"

#include "formats/shortest_float_checks.hpp"

namespace quorvantel::formats {
namespace {

using testing::ExpectSameOverBits;
using testing::ExpectSameForRandom;

// The long walks: every float of a few binades (positive and negative), the
// subnormals, the binade of 1e-4 where the style changes, [1, 2) and the
// last binade with fractions below 2^23; then fifty million random floats,
// most of them non-whole and below 2^23, the rest any finite float.
struct Walk {
  const char* name;
  std::uint32_t first;
  std::uint32_t last;  // zero: random values
  std::uint32_t seed;
  bool non_whole_only;
};

void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.name; }

class ShortestFloatWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(ShortestFloatWalk, EveryValueAsTheLibraryWritesIt) {
  const Walk& walk = GetParam();
  if (walk.last != 0) {
    ExpectSameOverBits(walk.first, walk.last);
    ExpectSameOverBits(walk.first | 0x80000000u, walk.last | 0x80000000u);
  } else {
    const auto count = quorvantel::testing::TheWalkSample().Share(10'000'000);
    ExpectSameForRandom(walk.seed, static_cast<int>(count), walk.non_whole_only);
  }
}

// Bit patterns of binades: exponent field e holds [2^(e−127), 2^(e−126)).
constexpr std::uint32_t Binade(std::uint32_t exponent_field) { return exponent_field << 23; }

INSTANTIATE_TEST_SUITE_P(
    ShortestFloatBlocks, ShortestFloatWalk,
    ::testing::Values(Walk{"Subnormals", 1, Binade(1) - 1, 0, false},
                    Walk{"Binade2ToMinus14", Binade(127 - 14), Binade(127 - 13) - 1, 0, false},
                    Walk{"Binade1", Binade(127), Binade(128) - 1, 0, false},
                    Walk{"Binade2To22", Binade(127 + 22), Binade(127 + 23) - 1, 0, false},
                    Walk{"Random1", 0, 0, 1, true}, Walk{"Random2", 0, 0, 2, true},
                    Walk{"Random3", 0, 0, 3, true}, Walk{"Random4", 0, 0, 4, true},
                    Walk{"RandomAnyFinite", 0, 0, 5, false}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvantel::formats
