#include "engine/day_number.hpp"

#include <gtest/gtest.h>

#include "every_day.hpp"
#include "fault_matchers.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

struct DayNumberCase {
  DateTriple date;
  Real day_number;
  DateTriple back;  // DateOfDayNumber of the day number
};

const DayNumberCase kDayNumberCases[] = {
    {{1, 1, 1900}, 0.5f, {1, 1, 1900}},           {{31, 12, 1899}, -0.5f, {31, 12, 1899}},
    {{1, 1, 2000}, 36524.5f, {1, 1, 2000}},       {{29, 2, 2000}, 36583.5f, {29, 2, 2000}},
    {{1, 3, 2000}, 36584.5f, {1, 3, 2000}},       {{15, 10, 1582}, -115859.5f, {15, 10, 1582}},
    {{4, 10, 1582}, -115860.5f, {4, 10, 1582}},   {{5, 10, 1582}, -115859.5f, {15, 10, 1582}},
    {{14, 10, 1582}, -115850.5f, {24, 10, 1582}}, {{1, 1, 1}, -693596.5f, {1, 1, 1}},
    {{1, 1, 0}, -693962.5f, {1, 1, -1}},          {{1, 1, -1}, -693962.5f, {1, 1, -1}},
    {{1, 1, -4713}, -2415020.5f, {1, 1, -4713}},  {{0, 1, 2000}, 36523.5f, {31, 12, 1999}},
    {{1, 0, 2000}, 36493.5f, {1, 12, 1999}},      {{1, 13, 1999}, 36524.5f, {1, 1, 2000}},
    {{32, 12, 1999}, 36524.5f, {1, 1, 2000}},     {{1.5f, 1, 1900}, 1.0f, {1.5f, 1, 1900}},
};

void ExpectSameDate(const DateTriple& actual, const DateTriple& expected) {
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.year, expected.year);
}

TEST(DayNumber, TableOfDatesAndBack) {
  for (const DayNumberCase& c : kDayNumberCases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
    const Real day_number = DayNumberOfDate(c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(day_number, c.day_number);
    ExpectSameDate(DateOfDayNumber(day_number), c.back);
  }
}

TEST(DayNumber, ImpossibleDateBeyondTheYear9999) {
  ExpectSameDate(DateOfDayNumber(3151371.5f), {31, 2, 10529});
}

// Beyond magnitude 2^23 a binary32 holds no halves. There the year's start
// 365.25 × c + 0.75 can fall half-way between two whole numbers, and its
// rounding to a Real (to even) may go down, where 0.750001 always goes up.
// With 0.75 these day numbers would give the day after: 27 February -21074
// and 2 March 24870.
TEST(DayNumber, FarYearsWhereTheYearStartOffsetDecides) {
  ExpectSameDate(DateOfDayNumber(-8390818.0f), {26, 2, -21074});
  ExpectSameDate(DateOfDayNumber(8389681.0f), {1, 3, 24870});
}

TEST(DayNumber, HugeYearOverflows) {
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, 1e36f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, -1e36f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, 1e30f); }), std::nullopt);
}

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
