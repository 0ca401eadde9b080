// Number texts against the exact reference on the bit patterns where a wrong
// rounding rule shows.

#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text_reference.hpp"

namespace quorvantel::numbers {
namespace {


using testing::ReferenceText;

// Bit patterns where a wrong rounding rule shows: every exponent with its
// extreme fractions, the floats around each power of ten, the floats around
// the midpoints of 7-digit decimals, and floats whose 8th to 16th digits are
// a 4 followed by nines.
std::vector<std::uint32_t> BoundaryPatterns() {
  std::vector<std::uint32_t> patterns;
  auto add_around = [&](std::uint32_t bits, std::uint32_t reach) {
    for (std::uint32_t d = 0; d <= reach; ++d) {
      if (bits >= d) patterns.push_back(bits - d);
      patterns.push_back(bits + d);
    }
  };
  for (std::uint32_t exponent = 0; exponent <= 255; ++exponent) {
    for (std::uint32_t fraction : {0u, 1u, 2u, 3u, 0x400000u, 0x7FFFFDu, 0x7FFFFEu, 0x7FFFFFu}) {
      patterns.push_back(exponent << 23 | fraction);
    }
  }
  for (int k = -45; k <= 38; ++k) {
    const std::string power = "1E" + std::to_string(k);
    add_around(std::bit_cast<std::uint32_t>(std::strtof(power.c_str(), nullptr)), 8);
  }
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> mantissa(1000000, 9999999);
  std::uniform_int_distribution<int> exponent(-52, 31);
  for (int i = 0; i < 20000; ++i) {
    const std::string midpoint =
        std::to_string(mantissa(random)) + "5E" + std::to_string(exponent(random));
    add_around(std::bit_cast<std::uint32_t>(std::strtof(midpoint.c_str(), nullptr)), 2);
  }
  for (std::uint32_t bits : {0x0B0BBD52u, 0x095F9550u, 0x10273026u, 0x36AFC14Fu, 0x2DDFE2D3u}) {
    add_around(bits, 1);
  }
  // Whole numbers, which take a shortcut of their own below 10^7, and their
  // neighbouring floats, which do not: the small ones, those around powers
  // of ten and of two, and a spread up to 2^24.
  auto add_whole = [&](std::uint32_t n) {
    add_around(std::bit_cast<std::uint32_t>(static_cast<float>(n)), 1);
  };
  for (std::uint32_t n = 1; n <= 4096; ++n) add_whole(n);
  for (std::uint32_t power = 10; power <= 100000000; power *= 10) {
    for (std::uint32_t n = power - 3; n <= power + 3; ++n) add_whole(n);
  }
  for (int shift = 12; shift <= 25; ++shift) {
    const std::uint32_t power = 1u << shift;
    for (std::uint32_t n = power - 3; n <= power + 3; ++n) add_whole(n);
  }
  std::uniform_int_distribution<std::uint32_t> whole(1, 1u << 24);
  for (int i = 0; i < 4000; ++i) add_whole(whole(random));
  return patterns;
}

TEST(NumberText, MatchesTheExactReference) {
  std::vector<std::uint32_t> patterns = BoundaryPatterns();
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) patterns.push_back(static_cast<std::uint32_t>(random()));

  int failures = 0;
  for (std::uint32_t magnitude : patterns) {
    for (std::uint32_t bits : {magnitude & 0x7FFFFFFFu, magnitude | 0x80000000u}) {
      const std::string expected = ReferenceText(bits);
      const std::string text = NumberText(std::bit_cast<float>(bits));
      if (text != expected && ++failures <= 10) {
        ADD_FAILURE() << std::hex << bits << ": " << text << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quorvantel::numbers
