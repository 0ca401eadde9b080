/*
 * Pins down the engine's arithmetic where two formats meet, the 24-bit Real and the longer Wide.
 * Many cases sit on edges that tell one order of rounding from another, such as an argument that
 * is 3 as a Real but just below 3 as a Wide. Comparisons are exact except for the angle factor,
 * which is checked within a tolerance. Where a fault matters, FaultOf gives its number, or nullopt
 * when none was raised.
 */
#include "engine/real_arithmetic.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fault_matchers.hpp"
#include "support/wide_printer.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

TEST(ModReal, ReducesIntoTheTurn) {
  struct Case { Wide x, y, expected; };
  // The quotient is floored, not truncated: -5 ÷ 360 gives -1, so the result is -5 + 360 = 355.
  const Case cases[] = {
      {725.0, 360.0, 5.0},
      {-5.0, 360.0, 355.0},
      {360.0, 360.0, 0.0},
      {0.25, 1.0, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModReal(c.x, c.y), c.expected) << c.x << " mod " << c.y;
  }
}

TEST(ModReal, ByOneIsTheExactFractionOfTheReal) {
  for (const Real x : {0.1f, -0.1f, 1234.567f, -98765.4f, 0.999999940f, 16777215.0f}) {
    // The remainder has to stay in the wide format: 1 - 0.1f takes 27 significant bits, more than
    // a Real holds.
    EXPECT_EQ(ModReal(x, 1), Wide{x} - WideFloor(Wide{x})) << x;
  }
}

TEST(ModReal, QuotientRoundedUpToAWholeNumberLeavesASmallNegativeResult) {
  // 188744032 ÷ 360 lies just below 524289, close enough to round up to it.
  const Real x = 188744032.0f;
  // Reals just above 2^19 are 1/16 apart, so the quotient 524288.978 becomes 524289, and x - 360 ·
  // 524289 is -8.
  EXPECT_EQ(ModReal(x, 360), -8);
  // Here 524288.933 rounds to 524288.9375, which floors to 524288 and leaves 188744016 - 188743680
  // = 336.
  EXPECT_EQ(ModReal(x - 16, 360), 336);  // the quotient stays below the whole number
}

TEST(ModReal, RoundsTheArgumentToARealFirst) {
  const Wide wide = Wide{1.0} + 0x1p-40;  // rounds to 1 as a Real
  // Without the rounding the remainder would be 2^-40.
  EXPECT_EQ(ModReal(wide, 1), 0);
}

TEST(TruncAndFloorReal, WholeParts) {
  struct Case { Wide x, trunc, floor; };
  // The two differ just for negative fractions. 2^70 is beyond a 64-bit integer, so a detour
  // through one would break that case.
  const Case cases[] = {
      {-2.5, -2, -3}, {2.5, 2, 2}, {0, 0, 0}, {-0.25, 0, -1},
      {0x1p70, 0x1p70, 0x1p70}, {-7, -7, -7}, {16777215.0, 16777215.0, 16777215.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncReal(c.x), c.trunc) << c.x;
    EXPECT_EQ(FloorReal(c.x), c.floor) << c.x;
  }
}

TEST(FloorReal, RoundsTheArgumentToARealBeforeTheFloor) {
  // Just below 3 in the wide format, but 3 as a Real.
  EXPECT_EQ(FloorReal(Wide{3.0} - 0x1p-40), 3);
  // The same argument without the rounding to a Real, so the fraction just below 3 still counts.
  EXPECT_EQ(FloorWide(Wide{3.0} - 0x1p-40), 2);
}

TEST(FloorWide, AgreesWithTheLibraryFloor) {
  const Wide values[] = {0.5, -0.5, Wide{1.0} - 0x1p-63, Wide{-1.0} + 0x1p-64,
                         Wide{0x1p62} - 0.5, Wide{-0x1p62} + 0.5, 0x1p63, Wide{-0x1p70} + 1,
                         Wide{123456789.0} + Wide{0.999999}, Wide{-123456789.0} - Wide{0.000001},
                         4.0, -4.0, wide::WideLdexp(Wide{1.0}, -16445)};
  for (const Wide v : values) EXPECT_EQ(FloorWide(v), WideFloor(v)) << v;
  // Needs its own check, since the comparison above takes 0 and -0 as equal.
  EXPECT_TRUE(wide::WideSignBit(FloorWide(Wide{-0.0})));
}

TEST(DegToRad, UsesTheStatedFactorNotPiOver180) {
  const Wide half_turn = DegToRad(180);
  EXPECT_NEAR(wide::WideToDouble(half_turn), 3.1415926536, 5e-14);
  // π to the wide format's precision: the binary64 π and the rest below it.
  const Wide pi = Wide{3.141592653589793116} + Wide{1.2246467991473532e-16};
  // The excess over π is the mark of the stated factor; with π/180 it would be almost zero and
  // fail here.
  EXPECT_NEAR(wide::WideToDouble(half_turn - pi), 1.02e-11, 0.02e-11);
}

TEST(Store, RoundsToNearestEven) {
  EXPECT_EQ(Store(Wide{1.0} + 0x1p-24), 1.0f);                 // tie, to even
  // The added 2^-60 lifts the value past the tie. Rounding to a double first would lose it and end
  // at 1.
  EXPECT_EQ(Store(Wide{1.0} + 0x1p-24 + 0x1p-60), 1.0f + 0x1p-23f);
  EXPECT_EQ(Store(0x1p-140), 0x1p-140f);                  // subnormal, not a fault
}

TEST(Store, FaultsWhenTheRoundedValueLeavesTheRange) {
  EXPECT_EQ(FaultOf([] { Store(1e40); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(-1e40); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(0x1.ffffffp127); }), error::kOverflow);  // rounds up to 2^128
  // A NaN faults, yet an infinity passed in comes back unchanged below: the fault is for finite
  // values that grow too large and for NaN.
  EXPECT_EQ(FaultOf([] { Store(std::numeric_limits<Wide>::quiet_NaN()); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(0x1.fffffep127); }), std::nullopt);
  EXPECT_EQ(Store(std::numeric_limits<Wide>::infinity()), std::numeric_limits<Real>::infinity());
}

TEST(Sine, FaultsBeyondTwoToThe31) {
  EXPECT_EQ(FaultOf([] { Sine(0x1p31); }), std::nullopt);
  EXPECT_EQ(FaultOf([] { Sine(-0x1p31); }), std::nullopt);
  // The limit is tested on the wide argument; as a Real, 2^31 + 1 would round back to the allowed
  // 2^31.
  EXPECT_EQ(FaultOf([] { Sine(Wide{0x1p31} + 1); }), error::kIllegalFunctionCall);
  EXPECT_EQ(FaultOf([] { Sine(-std::numeric_limits<Wide>::infinity()); }),
            error::kIllegalFunctionCall);
}

TEST(ToIndex, RoundsToNearestEvenWithinSixteenBits) {
  struct Case { Real x; int index; };
  // Range is judged after rounding, so the ends differ: -32768.5 ties to the even -32768 and fits,
  // while 32767.5 ties to 32768 and faults.
  const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {6.4f, 6}, {32767.0f, 32767},
                        {-32768.0f, -32768}, {-32768.5f, -32768}};
  for (const Case& c : cases) EXPECT_EQ(ToIndex(c.x), c.index) << c.x;
  EXPECT_EQ(FaultOf([] { ToIndex(32767.5f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { ToIndex(-32769.0f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { ToIndex(std::numeric_limits<Real>::quiet_NaN()); }), error::kOverflow);
}

// The halves, the ends of the range, a negative zero and the floats next to
// the halves, against the library's rounding to nearest even.
TEST(ToIndex, HardCasesRoundAsTheLibraryDoes) {
  std::vector<Real> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, -2.5f,
                              32767.0f, 32766.5f, -32767.5f, -32768.0f, -32768.5f,
                              std::nextafter(32767.5f, 0.0f), std::nextafter(-32768.5f, 0.0f),
                              std::numeric_limits<Real>::denorm_min(),
                              -std::numeric_limits<Real>::denorm_min()};
  for (const Real half : {0.5f, 1.5f, 2.5f, 3.5f, 1023.5f, 16383.5f, 32765.5f}) {
    for (const Real value : {half, -half}) {
      values.push_back(std::nextafter(value, 0.0f));
      // Doubling the value gives a target farther from zero for either sign, so each half is tried
      // from both sides: just under 0.5 gives 0, just over it 1.
      values.push_back(std::nextafter(value, 2 * value));
    }
  }
  for (const Real x : values) EXPECT_EQ(ToIndex(x), std::lrint(x)) << std::hexfloat << x;
  // The first float past the tie at -32768.5 rounds to -32769, outside the range.
  EXPECT_EQ(FaultOf([] { ToIndex(std::nextafter(-32768.5f, -32769.0f)); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { ToIndex(std::numeric_limits<Real>::infinity()); }), error::kOverflow);
}

}  // namespace
}  // namespace quorvantel::engine
