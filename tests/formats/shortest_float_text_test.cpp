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

namespace quorvantel::formats {
namespace {

// The C++ library's shortest text of a float, which the formatter must equal
// byte for byte.
std::string LibraryText(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string OurText(float value) {
  std::string out;
  AppendShortestFloatText(out, value);
  return out;
}

// The values AppendNumber hands over: finite and not whole, which below 2^23
// is every float with a fraction.
bool IsNonWholeBelow2To23(float value) {
  return std::isfinite(value) && std::fabs(value) < 0x1p23f && value != std::trunc(value);
}

// Compares the formatter with the library over a range of bit patterns and
// reports the first few differences.
void ExpectSameOverBits(std::uint32_t first, std::uint32_t last) {
  int differences = 0;
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  for (std::uint64_t bits = sample.First(first); bits <= last; bits += sample.stride) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string ours = OurText(value);
    const std::string library = LibraryText(value);
    if (ours != library) {
      ADD_FAILURE() << std::hexfloat << value << ": " << ours << " instead of " << library;
      if (++differences == 10) return;
    }
  }
}

void ExpectSameForRandom(std::uint32_t seed, int count, bool non_whole_only) {
  std::mt19937 generator(seed);
  int differences = 0;
  for (int done = 0; done < count;) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
    if (!std::isfinite(value) || (non_whole_only && !IsNonWholeBelow2To23(value))) continue;
    ++done;
    const std::string ours = OurText(value);
    const std::string library = LibraryText(value);
    if (ours != library) {
      ADD_FAILURE() << std::hexfloat << value << ": " << ours << " instead of " << library;
      if (++differences == 10) return;
    }
  }
}

TEST(ShortestFloatText, HardCasesAsTheLibraryWritesThem) {
  std::vector<float> values = {0.1f, 0.5f, 1.5f, 2.5f, 0.2f, 0.3f, 1e-45f, 1e-4f, 1.5e-7f,
                               0.000123f, 0.001f, 0.0001f, 0.00001f, 3.14159265f, 8388607.5f,
                               1e9f, 1e10f, 1.2345679e11f, 3e13f, 1e38f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f};
  // Powers of two and their neighbours: the interval that reads back as the
  // value is lopsided there.
  for (int power = -149; power < 128; ++power) {
    const float value = std::ldexp(1.0f, power);
    values.push_back(value);
    values.push_back(std::nextafter(value, 0.0f));
    values.push_back(std::nextafter(value, std::numeric_limits<float>::infinity()));
  }
  // Values near powers of ten, where the digits carry into a new exponent
  // and the style changes.
  for (int power = -45; power <= 38; ++power) {
    const float value = std::pow(10.0f, static_cast<float>(power));
    if (!std::isfinite(value) || value == 0) continue;
    float below = value;
    float above = value;
    for (int step = 0; step < 4; ++step) {
      values.push_back(below);
      values.push_back(above);
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
    }
  }
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  for (const float value : values) {
    EXPECT_EQ(OurText(value), LibraryText(value)) << std::hexfloat << value;
  }
  // The styles and the exponent's digits, as they are meant to look.
  EXPECT_EQ(OurText(1e-4f), "1e-04");
  EXPECT_EQ(OurText(1.5e-7f), "1.5e-07");
  EXPECT_EQ(OurText(0.000123f), "0.000123");
  EXPECT_EQ(OurText(-2.5f), "-2.5");
  EXPECT_EQ(OurText(1e-45f), "1e-45");
  EXPECT_EQ(OurText(1e10f), "1e+10");
  EXPECT_EQ(OurText(1.2345679e11f), "123456790528");
}

TEST(ShortestFloatText, RandomNonWholeFloatsAsTheLibraryWritesThem) {
  ExpectSameForRandom(20261224, 200000, true);
}

TEST(ShortestFloatText, AppendsToWhatTheTextHolds) {
  std::string out = "x=";
  AppendShortestFloatText(out, 0.25f);
  EXPECT_EQ(out, "x=0.25");
}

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
