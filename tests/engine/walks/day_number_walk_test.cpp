// Every day of 6041 BC to 9999 through day numbers and back.

#include "engine/day_number.hpp"

#include <gtest/gtest.h>

#include "engine/every_day.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

// Every day of the years first to last, at midnight and at noon:
// consecutive days have consecutive day numbers, and the day number leads
// back to the date.
void ExpectRoundTrips(int first_year, int last_year) {
  Real expected = DayNumberOfDate(1, 1, static_cast<Real>(first_year));
  int failures = 0;
  testing::ForEachDay(first_year, last_year, [&](int day, int month, int year) {
    const DateTriple date{static_cast<Real>(day), static_cast<Real>(month),
                          static_cast<Real>(year)};
    const Real midnight = DayNumberOfDate(date.day, date.month, date.year);
    const Real noon = DayNumberOfDate(date.day + 0.5f, date.month, date.year);
    const DateTriple from_midnight = DateOfDayNumber(midnight);
    const DateTriple from_noon = DateOfDayNumber(noon);
    const bool good =
        midnight == expected && noon == midnight + 0.5f &&
        DayNumberOfDate(from_midnight.day, from_midnight.month, from_midnight.year) == midnight &&
        DayNumberOfDate(from_noon.day, from_noon.month, from_noon.year) == noon &&
        from_midnight.day == date.day && from_midnight.month == date.month &&
        from_midnight.year == date.year && from_noon.day == date.day + 0.5f &&
        from_noon.month == date.month && from_noon.year == date.year;
    if (!good && ++failures <= 10) {
      ADD_FAILURE() << "round trip breaks at " << day << "." << month << "." << year;
    }
    expected = midnight + 1;
  });
  EXPECT_EQ(failures, 0);
  const Real next_year = static_cast<Real>(last_year == -1 ? 1 : last_year + 1);
  EXPECT_EQ(expected, DayNumberOfDate(1, 1, next_year));
}

// From 1 January 4713 BC to 31 December 9999.
class EveryDay : public ::testing::TestWithParam<int> {};

TEST_P(EveryDay, RoundTripsAtMidnightAndNoon) {
  const testing::YearRange block = testing::BlockOf(testing::kRoundTripYears, GetParam());
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  if (sample.IsWhole()) {
    ExpectRoundTrips(block.first, block.last);
    return;
  }
  // A thinned walk takes whole years, each still followed into the next.
  for (int year = block.first; year <= block.last; ++year) {
    if (year != 0 && sample.Takes(year)) ExpectRoundTrips(year, year);
  }
}

// The earlier years whose days the reverse conversion names by their
// midnights (from 13 March 6041 BC).
TEST(DayNumber, EveryDayOfTheYears6041To4714BCRoundTrips) { ExpectRoundTrips(-6041, -4714); }

INSTANTIATE_TEST_SUITE_P(YearBlocks, EveryDay,
                         ::testing::Range(0, testing::BlockCount(testing::kRoundTripYears)));

}  // namespace
}  // namespace quorvantel::engine
