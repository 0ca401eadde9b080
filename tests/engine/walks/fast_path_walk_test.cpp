// The fast path of the conversion against the straightforward computation
// on every whole-numbered day of its years, a sample of the general path
// and far years: both must give the same bits everywhere the engine is used.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/conversion.hpp"
#include "engine/every_day.hpp"
#include "engine/fast_path_checks.hpp"
#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using ::quorvantel::testing::BitsOf;
using ::quorvantel::testing::SameBits;

using testing::ConvertsAlike;
using testing::ExpectEveryWholeDayAlike;

// Every year of the integer fast path, −21067 to 24866 (year 0 included).
class EveryDayConversion : public ::testing::TestWithParam<int> {};

TEST_P(EveryDayConversion, MatchesTheStraightforwardComputation) {
  const testing::YearRange block = testing::BlockOf(testing::kWholeDateYears, GetParam());
  ExpectEveryWholeDayAlike(block.first, block.last, quorvantel::testing::TheWalkSample());
}

INSTANTIATE_TEST_SUITE_P(YearBlocks, EveryDayConversion,
                         ::testing::Range(0, testing::BlockCount(testing::kWholeDateYears)));

// Fractional days, days and months out of range and far years take the
// general path; a sample of them must agree as well.
TEST(GeneralConversion, MatchesTheStraightforwardComputation) {
  const Real days[] = {-40, -1, 0, 0.5f, 1.25f, 15, 29, 29.75f, 30, 31, 32, 61, 400};
  const Real months[] = {-13, 0, 1.5f, 6, 13, 25};
  const Real years[] = {-700000, -25000, -21068, -21067, -4714, -4713, -1,    -0.0f, 0,      0.5f, 1582,
                        1582.5f, 1583,   2023,   9999,   10000, 24866, 24867, 150000, 1e6f};
  Calendar fast;
  Calendar slow;
  for (const Real d : days) {
    for (const Real m : months) {
      for (const Real y : years) {
        EXPECT_TRUE(ConvertsAlike(fast, slow, d, m, y)) << d << "." << m << "." << y;
      }
    }
  }
}

// Far beyond the range the search takes up to thousands of steps and passes
// most lunations without computing their new moons; it must end on the same
// lunation after the same number of steps. On 1 January it ends by itself
// after about 2,060 steps around −700000, on a step that repeats the search
// date at −1000000 and on the step limit at −1200000; near 50000 and 230000
// it takes about ten steps.
TEST(FarConversion, MatchesTheStraightforwardComputation) {
  const Real years[] = {-1.2e6f, -1e6f, -700000, -650000, 50000, 230000};
  const Real days[] = {1, 15, 29.75f};
  const Real months[] = {1, 7};
  Calendar fast;
  Calendar slow;
  for (const Real y : years) {
    for (const Real m : months) {
      for (const Real d : days) {
        SCOPED_TRACE(::testing::Message() << d << "." << m << "." << y);
        int fast_steps = -1;
        int slow_steps = -2;
        const DateTriple a = HegiraOfDate(fast, d, m, y, &fast_steps);
        const DateTriple b = reference::HegiraOfDate(slow, d, m, y, &slow_steps);
        EXPECT_TRUE(SameBits(a, b));
        EXPECT_EQ(fast_steps, slow_steps);
        EXPECT_TRUE(ConvertsAlike(fast, slow, d, m, y));
      }
    }
  }
}

}  // namespace
}  // namespace quorvantel::engine
