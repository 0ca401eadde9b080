// Whatever three Reals are entered, a conversion ends: it returns a date or
// raises 5 ("Illegal function call") or 6 ("Overflow"), never anything else.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/calendar.hpp"
#include "engine/weekday.hpp"
#include "engine/fault_matchers.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

// True when the conversion and its weekday finish, or stop with one of the two allowed faults;
// another fault number gives false.
bool EndsAsAllowed(Calendar& calendar, Real day, Real month, Real year) {
  // Runs before each conversion because callers pass the same Calendar again, perhaps after a
  // fault cut the last one short.
  PrepareConversion(calendar);
  const std::optional<int> fault = FaultOf([&] {
    ConvertToHegira(calendar, day, month, year);
    // Skipped when the conversion faults, as the fault leaves the lambda first.
    WeekdayOf(calendar.recorded_julian_date);
  });
  return !fault || *fault == error::kIllegalFunctionCall || *fault == error::kOverflow;
}

TEST(OddInputs, SpecialValuesEndWithAResultOrAnArithmeticFault) {
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  constexpr Real kTiny = std::numeric_limits<Real>::denorm_min();
  // Each value is tried in each position, 17 · 17 · 17 = 4913 triples, so special values also meet
  // ordinary ones.
  const Real values[] = {kNaN,
                         kInf,
                         -kInf,
                         kTiny,
                         -kTiny,
                         0.0f,
                         -0.0f,
                         1e-30f,
                         1,
                         15,
                         2000,
                         -700000,
                         -2e6f,
                         3.7e8f,
                         1e20f,
                         std::numeric_limits<Real>::max(),
                         std::numeric_limits<Real>::lowest()};
  Calendar calendar;
  for (const Real d : values) {
    for (const Real m : values) {
      for (const Real y : values) {
        EXPECT_TRUE(EndsAsAllowed(calendar, d, m, y)) << d << "." << m << "." << y;
      }
    }
  }
}

TEST(OddInputs, RandomBitPatternsEndWithAResultOrAnArithmeticFault) {
  // The fixed seed draws the same triples on each run, so a failure can be repeated.
  std::mt19937 random(622);
  Calendar calendar;
  for (int i = 0; i < 20000; ++i) {
    // Drawing bits rather than values spreads the arguments over all exponents, with NaNs and
    // subnormals among them. The cast to 32 bits is needed because the generator's result type may
    // be wider, and bit_cast demands equal sizes. Separate statements fix the order of the three
    // draws.
    const Real d = std::bit_cast<Real>(static_cast<std::uint32_t>(random()));
    const Real m = std::bit_cast<Real>(static_cast<std::uint32_t>(random()));
    const Real y = std::bit_cast<Real>(static_cast<std::uint32_t>(random()));
    EXPECT_TRUE(EndsAsAllowed(calendar, d, m, y)) << d << "." << m << "." << y;
  }
}

}  // namespace
}  // namespace quorvantel::engine
