// Every midnight of the Julian dates below 2^23 in magnitude takes the week
// arithmetic's weekday.

#include "engine/weekday.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/weekday_printer.hpp"
#include "support/walk_sample.hpp"

#include "engine/weekday_checks.hpp"

namespace quorvantel::engine {
namespace {

using testing::CountDifferences;

// Sixteen blocks of 2^20 days keep at most one block of dates in memory at a time, and clear()
// leaves the reserved capacity in place for the next block.
TEST(WeekdayOfMidnights, EveryMidnightBelowTwoToTheTwentyThird) {
  std::vector<Real> julian_dates;
  julian_dates.reserve(1 << 20);
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  std::size_t differences = 0;
  for (std::int32_t start = -8'388'608; start < 8'388'608; start += 1 << 20) {
    julian_dates.clear();
    for (std::int32_t day = start; day < start + (1 << 20); ++day) {
      // Below 2^23 binary32 still holds halves, so adding 0.5 is exact: the first day gives
      // −8388607.5 and the last 8388607.5.
      if (sample.Takes(day)) julian_dates.push_back(static_cast<Real>(day) + 0.5f);
    }
    differences += CountDifferences(julian_dates);
  }
  EXPECT_EQ(differences, 0u);
}

}  // namespace
}  // namespace quorvantel::engine
