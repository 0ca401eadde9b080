// The engine's sine: special arguments, the arguments closest to multiples
// of π/2, and a sample of every kind of argument against the binary128
// reference; both evaluations (128 and 256 bits) held to their error bound.

#include "engine/wide_sine.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "wide/wide.hpp"

// The reference is libquadmath's binary128 sine and the arguments are drawn
// as x87 long doubles: these tests need an x86 build, whichever wide type the
// engine computes in.
#if QV_LONG_DOUBLE_IS_X87

#include "sine_hard_cases.hpp"
#include "sine_reference.hpp"

namespace quorvantel::engine {
namespace {

using testing::Binary128;
using testing::CompareOne;
using testing::Comparison;
using testing::ReferenceSine;
using testing::SameWide;
using wide_sine::Unrounded;

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// Arguments whose rounded sine follows from the series by hand.
TEST(WideSine, ArgumentsWithAKnownSine) {
  struct Case {
    long double x, sine;
    const char* why;
  };
  const long double tiny = std::numeric_limits<long double>::denorm_min();
  const Case cases[] = {
      {0.0L, 0.0L, "zero"},
      {-0.0L, -0.0L, "negative zero keeps its sign"},
      {tiny, tiny, "subnormal"},
      {-0x1p-40L, -0x1p-40L, "x³/6 far below half a unit"},
      {std::nextafter(0x1p-32L, 0.0L), std::nextafter(0x1p-32L, 0.0L),
       "last argument that is its own sine"},
      // x − x³/6 lies 1/6 of the spacing below 2^−32 (2^−96 there): rounds back up.
      {0x1p-32L, 0x1p-32L, "first argument that is evaluated"},
      // x − x³/6 lies 2/3 of the spacing below 2^−31 (2^−95): the neighbour below.
      {0x1p-31L, std::nextafter(0x1p-31L, 0.0L), "first argument whose sine is not itself"},
      // The extended value nearest π/2 lies within 2^−64 of it; its sine is within 2^−129 of 1.
      {0xC90FDAA22168C235p-63L, 1.0L, "nearest π/2"},
      // The extended value nearest π lies above π by d = 0x3B399D747F23E32E.D6FD…p−126
      // (π's bits after its own); sin x = −sin d, and sin d = d within 10^−39.
      {0xC90FDAA22168C235p-62L, -0xECE675D1FC8F8CBBp-128L, "nearest π"},
      {-0xC90FDAA22168C235p-62L, 0xECE675D1FC8F8CBBp-128L, "nearest −π"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameWide(WideSine(c.x), c.sine))
        << c.why << std::hexfloat << ": sin " << c.x << " = " << WideSine(c.x) << ", expected "
        << c.sine;
  }
}

TEST(WideSine, LargestArgumentsAgreeWithTheReference) {
  Comparison result;
  for (const long double x : {0x1p31L, -0x1p31L, std::nextafter(0x1p31L, 0.0L), 0x1p30L, 3e9L / 2,
                              1.0L, -1.0L, 0.5L, 0x1p-6L, std::nextafter(0x1p-6L, 0.0L)}) {
    CompareOne(x, result);
  }
  EXPECT_EQ(result.mismatches, 0);
  EXPECT_EQ(result.undecided, 0);
}

// The 64-bit-significand numbers closest to multiples of π/2, where the
// reduction cancels most, and their neighbours.
TEST(WideSine, ArgumentsClosestToMultiplesOfAQuarterTurn) {
  Comparison result;
  for (const long double hard : testing::kSineHardCases) {
    long double below = hard;
    long double above = hard;
    for (int step = 0; step < 4; ++step) {
      for (const long double x : {below, above, -below, -above}) CompareOne(x, result);
      below = std::nextafter(below, 0.0L);
      above = std::nextafter(above, kInfinity);
    }
  }
  EXPECT_EQ(result.mismatches, 0) << "of " << result.compared;
}

TEST(WideSine, AgreesWithTheReferenceOnASample) {
  constexpr long kCount = 100000;
  const Comparison result = testing::CompareRandomArguments(20240305, kCount);
  EXPECT_EQ(result.mismatches, 0) << "of " << result.compared;
  EXPECT_EQ(result.compared + result.undecided, kCount);
}

// The arguments for the checks of the two evaluations: a sample of each kind
// and the hard cases.
std::vector<long double> EvaluationArguments() {
  std::vector<long double> arguments(std::begin(testing::kSineHardCases),
                                     std::end(testing::kSineHardCases));
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const long double x = testing::RandomArgument(
        random, static_cast<testing::ArgumentKind>(i % testing::kArgumentKinds));
    if (std::fabs(x) >= 0x1p-32L) arguments.push_back(x);
  }
  return arguments;
}

// The value of one limb of an unrounded sine's significand, exactly.
template <std::size_t N>
Binary128 LimbValue(const Unrounded<N>& value, std::size_t limb) {
  const auto weight = -64 * static_cast<int>(limb + 1) - value.exponent;
  const Binary128 magnitude =
      Binary128(value.significand[limb]) * Binary128{std::ldexp(1.0L, weight)};
  return value.negative ? -magnitude : magnitude;
}

// The 128-bit evaluation against the 256-bit one: the rounding relies on the
// first lying within kErrorBound of the exact sine, and the derivation of
// that bound leaves a factor of four.
TEST(UnroundedSine, NarrowEvaluationStaysWithinItsErrorBound) {
  double largest = 0;
  for (const long double x : EvaluationArguments()) {
    const Unrounded<2> narrow = wide_sine::UnroundedSine<2>(x);
    const Unrounded<4> wide = wide_sine::UnroundedSine<4>(x);
    // Limb by limb the differences are exact (the exponents differ by at
    // most one, where one value lies next to a power of two), and the wide
    // value cut to two limbs lies within one unit of itself.
    const Binary128 difference =
        (LimbValue(narrow, 0) - LimbValue(wide, 0)) + (LimbValue(narrow, 1) - LimbValue(wide, 1));
    const Binary128 unit = std::ldexp(1.0L, -128 - narrow.exponent);
    const auto distance = static_cast<double>(testing::Magnitude(difference) / unit);
    if (distance > largest) largest = distance;
    EXPECT_LE(distance, static_cast<double>(wide_sine::kErrorBound / 4)) << std::hexfloat << x;
  }
  RecordProperty("largest_distance", static_cast<int>(largest));
}

// The 256-bit evaluation, which the sine only needs for about one argument
// in 2^51, against the binary128 sine to its precision, and its rounding
// against the reference.
TEST(UnroundedSine, WideEvaluationAgreesWithTheReference) {
  int mismatches = 0;
  for (const long double x : EvaluationArguments()) {
    const Unrounded<4> wide = wide_sine::UnroundedSine<4>(x);
    const Binary128 scale = std::ldexp(1.0L, -wide.exponent);
    Binary128 value = (Binary128(wide.significand[0]) * Binary128{0x1p-64L} +
                       Binary128(wide.significand[1]) * Binary128{0x1p-128L}) *
                      scale;
    if (wide.negative) value = -value;
    const Binary128 expected = sinq(x);
    const Binary128 error = testing::Magnitude(value - expected);
    if (error > testing::Magnitude(expected) * Binary128{0x1p-110L} && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << "sin " << x << " off by "
                    << static_cast<long double>(error);
    }
    const std::optional<long double> rounded = ReferenceSine(x);
    if (rounded && !SameWide(wide_sine::Rounded(wide), *rounded) && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << "sin " << x << " rounds to " << wide_sine::Rounded(wide);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Rounding of given unrounded values: the bits below the 64-bit significand
// decide, except within kErrorBound of one half.
TEST(Rounding, DecidedOnlyAwayFromTheMidpoint) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  constexpr std::uint64_t kBound = wide_sine::kErrorBound;
  struct Case {
    Unrounded<2> value;
    bool near_midpoint;
    long double rounded;
  };
  const Case cases[] = {
      {{false, 0, {kHalf, 0}}, false, 0.5L},
      {{true, 0, {kHalf, kHalf - kBound - 1}}, false, -0.5L},
      {{false, 0, {kHalf, kHalf - kBound}}, true, 0.5L},
      {{false, 0, {kHalf, kHalf}}, true, 0.5L},                 // a tie, to the even significand
      {{false, 0, {kHalf + 1, kHalf}}, true, 0.5L + 0x1p-63L},  // a tie, up to the even one
      {{false, 0, {kHalf, kHalf + kBound}}, true, 0.5L + 0x1p-64L},
      {{false, 3, {kHalf, kHalf + kBound + 1}}, false, 0x1p-4L + 0x1p-67L},
      {{false, 0, {~std::uint64_t{0}, kHalf + kBound + 1}},
       false,
       1.0L},  // carries into the next binade
      {{true, 70, {~std::uint64_t{0}, kHalf - kBound - 1}}, false, -std::nextafter(0x1p-70L, 0.0L)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::hex << c.value.significand[0] << " " << c.value.significand[1] << std::dec
                 << " × 2^−" << c.value.exponent);
    EXPECT_EQ(wide_sine::NearMidpoint(c.value), c.near_midpoint);
    EXPECT_TRUE(SameWide(wide_sine::Rounded(c.value), c.rounded))
        << std::hexfloat << wide_sine::Rounded(c.value) << " expected " << c.rounded;
  }
}

}  // namespace
}  // namespace quorvantel::engine

#endif  // QV_LONG_DOUBLE_IS_X87
