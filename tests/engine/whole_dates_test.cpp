// The integer day numbers of whole-numbered dates against DayNumberOfDate.

#include "engine/whole_dates.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/day_number.hpp"
#include "every_day.hpp"

#include "engine/whole_dates_checks.hpp"

namespace quorvantel::engine {
namespace {

using testing::ExpectCountsOfEveryWholeDay;

TEST(MidnightCount, CountsTheYearsWhereSomethingChanges) {
  for (const int year :
       {-21067, -11486, -11485, -11484, -11483, -4713, -1, 0, 1, 1582, 1583, 9999, 10000, 24866}) {
    SCOPED_TRACE(::testing::Message() << "year " << year);
    ExpectCountsOfEveryWholeDay(year, year);
  }
}

// From yy = −11484 on, binary32 holds 365.25 × yy − 0.75 in halves, and where
// yy is a multiple of 4 the tie goes one day further from 0. The counted year
// from March of −11485 to February of −11484 therefore begins a day early,
// on the day number of 29 February −11485, and ends two days before 1 March
// −11484.
TEST(MidnightCount, JulianYearsCountedInHalves) {
  EXPECT_EQ(DayNumberOfDate(1, 3, -11485), DayNumberOfDate(29, 2, -11485));
  EXPECT_EQ(DayNumberOfDate(1, 3, -11484) - DayNumberOfDate(28, 2, -11484), 2);
  EXPECT_EQ(MidnightCount(1, 3, -11485), MidnightCount(29, 2, -11485));
  EXPECT_EQ(MidnightCount(1, 3, -11484) - MidnightCount(28, 2, -11484), 2);
  // A year earlier the counted year is not a multiple of 4 and nothing moves.
  EXPECT_EQ(MidnightCount(1, 3, -11486) - MidnightCount(28, 2, -11486), 1);
}

// The range ends where the midnights of its whole-numbered dates stop being
// day numbers ending in .5: the next years' extreme dates lie beyond 2^23.
TEST(MidnightCount, RangeEndsWhereDayNumbersLoseTheirHalves) {
  EXPECT_EQ(DayNumberOfDate(0, 1, kWholeDateFirstYear), -8388319.5f);
  EXPECT_EQ(DayNumberOfDate(31, 12, kWholeDateLastYear), 8388524.5f);
  EXPECT_LT(MidnightCount(0, 1, kWholeDateFirstYear - 1) - 0.5, -0x1p23);
  EXPECT_GT(MidnightCount(31, 12, kWholeDateLastYear + 1) - 0.5, 0x1p23);
  const Real beyond = DayNumberOfDate(31, 12, kWholeDateLastYear + 1);
  EXPECT_EQ(beyond, std::floor(beyond));
}

}  // namespace
}  // namespace quorvantel::engine
