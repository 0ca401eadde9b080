/*
 * Compares AppendShortestFloatText with std::to_chars, byte for byte, on floats chosen for their
 * difficulty and on random ones. OurText and LibraryText each turn a value into a string, and the
 * tests compare the two. A few literal texts pin the style as well, independently of the library.
 */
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

#include "formats/shortest_float_checks.hpp"

namespace quorvantel::formats {
namespace {

using testing::LibraryText;
using testing::OurText;
using testing::ExpectSameForRandom;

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
    // Both ends are exact: 2^-149 is the smallest subnormal and 2^127 the largest finite power of
    // two. The neighbour below 2^-149 is zero.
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
    // The first step adds the value itself twice, the next three its neighbours on each side.
    for (int step = 0; step < 4; ++step) {
      values.push_back(below);
      values.push_back(above);
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
    }
  }
  // The count is taken before the loop, which appends to the same vector and would otherwise never
  // reach its end.
  const std::size_t positives = values.size();
  for (std::size_t i = 0; i < positives; ++i) values.push_back(-values[i]);
  for (const float value : values) {
    EXPECT_EQ(OurText(value), LibraryText(value)) << std::hexfloat << value;
  }
  // The styles and the exponent's digits, as they are meant to look.
  EXPECT_EQ(OurText(1e-4f), "1e-04");
  EXPECT_EQ(OurText(1.5e-7f), "1.5e-07");
  // Both styles take eight characters here, 0.000123 and 1.23e-04, and the tie goes to the plain
  // one.
  EXPECT_EQ(OurText(0.000123f), "0.000123");
  EXPECT_EQ(OurText(-2.5f), "-2.5");
  EXPECT_EQ(OurText(1e-45f), "1e-45");
  EXPECT_EQ(OurText(1e10f), "1e+10");
  // The plain form has 12 characters against 13 for 1.2345679e+11, and it gives the float's exact
  // integer value, not zeros after the shortest digits.
  EXPECT_EQ(OurText(1.2345679e11f), "123456790528");
}

TEST(ShortestFloatText, RandomNonWholeFloatsAsTheLibraryWritesThem) {
  ExpectSameForRandom(20261224, 200000, true);
}

// OurText starts from an empty string, so only this test would notice a formatter that replaces
// the text it is given.
TEST(ShortestFloatText, AppendsToWhatTheTextHolds) {
  std::string out = "x=";
  AppendShortestFloatText(out, 0.25f);
  EXPECT_EQ(out, "x=0.25");
}

}  // namespace
}  // namespace quorvantel::formats
