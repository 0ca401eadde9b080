#include "engine/real_arithmetic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fault_matchers.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

TEST(ModReal, ReducesIntoTheTurn) {
  struct Case { Wide x, y, expected; };
  const Case cases[] = {
      {725.0L, 360.0L, 5.0L},
      {-5.0L, 360.0L, 355.0L},
      {360.0L, 360.0L, 0.0L},
      {0.25L, 1.0L, 0.25L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModReal(c.x, c.y), c.expected) << c.x << " mod " << c.y;
  }
}

TEST(ModReal, ByOneIsTheExactFractionOfTheReal) {
  for (const Real x : {0.1f, -0.1f, 1234.567f, -98765.4f, 0.999999940f, 16777215.0f}) {
    EXPECT_EQ(ModReal(x, 1), Wide{x} - std::floor(Wide{x})) << x;
  }
}

TEST(ModReal, QuotientRoundedUpToAWholeNumberLeavesASmallNegativeResult) {
  // 188744032 ÷ 360 lies just below 524289, close enough to round up to it.
  const Real x = 188744032.0f;
  EXPECT_EQ(ModReal(x, 360), -8);
  EXPECT_EQ(ModReal(x - 16, 360), 336);  // the quotient stays below the whole number
}

TEST(ModReal, RoundsTheArgumentToARealFirst) {
  const Wide wide = 1.0L + 0x1p-40L;  // rounds to 1 as a Real
  EXPECT_EQ(ModReal(wide, 1), 0);
}

TEST(TruncAndFloorReal, WholeParts) {
  struct Case { Wide x, trunc, floor; };
  const Case cases[] = {
      {-2.5L, -2, -3}, {2.5L, 2, 2}, {0, 0, 0}, {-0.25L, 0, -1},
      {0x1p70L, 0x1p70L, 0x1p70L}, {-7, -7, -7}, {16777215.0L, 16777215.0L, 16777215.0L},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncReal(c.x), c.trunc) << c.x;
    EXPECT_EQ(FloorReal(c.x), c.floor) << c.x;
  }
}

TEST(FloorReal, RoundsTheArgumentToARealBeforeTheFloor) {
  // Just below 3 in the wide format, but 3 as a Real.
  EXPECT_EQ(FloorReal(3.0L - 0x1p-40L), 3);
  EXPECT_EQ(FloorWide(3.0L - 0x1p-40L), 2);
}

TEST(FloorWide, AgreesWithTheLibraryFloor) {
  const Wide values[] = {0.5L, -0.5L, 1.0L - 0x1p-63L, -1.0L + 0x1p-64L, 0x1p62L - 0.5L,
                         -0x1p62L + 0.5L, 0x1p63L, -0x1p70L + 1, 123456789.999999L,
                         -123456789.000001L, 4.0L, -4.0L, 0x1p-16445L};
  for (const Wide v : values) EXPECT_EQ(FloorWide(v), std::floor(v)) << v;
  EXPECT_TRUE(std::signbit(FloorWide(-0.0L)));
}

TEST(DegToRad, UsesTheStatedFactorNotPiOver180) {
  const Wide half_turn = DegToRad(180);
  EXPECT_NEAR(static_cast<double>(half_turn), 3.1415926536, 5e-14);
  EXPECT_NEAR(static_cast<double>(half_turn - 3.14159265358979323846L), 1.02e-11, 0.02e-11);
}

TEST(Store, RoundsToNearestEven) {
  EXPECT_EQ(Store(1.0L + 0x1p-24L), 1.0f);                 // tie, to even
  EXPECT_EQ(Store(1.0L + 0x1p-24L + 0x1p-60L), 1.0f + 0x1p-23f);
  EXPECT_EQ(Store(0x1p-140L), 0x1p-140f);                  // subnormal, not a fault
}

TEST(Store, FaultsWhenTheRoundedValueLeavesTheRange) {
  EXPECT_EQ(FaultOf([] { Store(1e40L); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(-1e40L); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(0x1.ffffffp127L); }), error::kOverflow);  // rounds up to 2^128
  EXPECT_EQ(FaultOf([] { Store(std::numeric_limits<Wide>::quiet_NaN()); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { Store(0x1.fffffep127L); }), std::nullopt);
  EXPECT_EQ(Store(std::numeric_limits<Wide>::infinity()), std::numeric_limits<Real>::infinity());
}

TEST(Sine, FaultsBeyondTwoToThe31) {
  EXPECT_EQ(FaultOf([] { Sine(0x1p31L); }), std::nullopt);
  EXPECT_EQ(FaultOf([] { Sine(-0x1p31L); }), std::nullopt);
  EXPECT_EQ(FaultOf([] { Sine(0x1p31L + 1); }), error::kIllegalFunctionCall);
  EXPECT_EQ(FaultOf([] { Sine(-std::numeric_limits<Wide>::infinity()); }),
            error::kIllegalFunctionCall);
}

TEST(ToIndex, RoundsToNearestEvenWithinSixteenBits) {
  struct Case { Real x; int index; };
  const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {6.4f, 6}, {32767.0f, 32767},
                        {-32768.0f, -32768}, {-32768.5f, -32768}};
  for (const Case& c : cases) EXPECT_EQ(ToIndex(c.x), c.index) << c.x;
  EXPECT_EQ(FaultOf([] { ToIndex(32767.5f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { ToIndex(-32769.0f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { ToIndex(std::numeric_limits<Real>::quiet_NaN()); }), error::kOverflow);
}

}  // namespace
}  // namespace quorvantel::engine
