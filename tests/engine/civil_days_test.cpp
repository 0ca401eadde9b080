// The civil day counts: known days, the rule of the reform, and a walk over
// every day of a wide range in each calendar.

#include "engine/civil_days.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/day_number.hpp"
#include "engine/weekday.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine {
namespace {

std::string Text(const CivilDate& date) {
  return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
         std::to_string(date.year);
}

// Days whose counts are known from elsewhere: Julian Day Numbers less
// 2440588 (that of 1 January 1970), weekdays from the almanac.
TEST(CivilDays, KnowsTheseDays) {
  enum Calendar { kGregorian, kJulian, kMiladi };
  const struct {
    Calendar calendar;
    CivilDate date;
    int days;
    int weekday;  // 0 Sunday to 6 Saturday
  } cases[] = {
      {kGregorian, {1, 1, 1970}, 0, 4},
      {kMiladi, {1, 1, 1970}, 0, 4},
      {kGregorian, {29, 2, 2000}, 11016, 2},
      {kGregorian, {1, 3, 2000}, 11017, 3},
      {kMiladi, {15, 3, 2024}, 19797, 5},
      // The 1900 epoch of the reckoning's day numbers.
      {kMiladi, {1, 1, 1900}, -25567, 1},
      {kMiladi, {31, 12, 1899}, -25568, 0},
      // The reform: Thursday 4 October (Julian), then Friday 15 October.
      {kMiladi, {4, 10, 1582}, -141428, 4},
      {kMiladi, {15, 10, 1582}, -141427, 5},
      {kJulian, {4, 10, 1582}, -141428, 4},
      {kJulian, {5, 10, 1582}, -141427, 5},
      {kGregorian, {15, 10, 1582}, -141427, 5},
      {kGregorian, {14, 10, 1582}, -141428, 4},
      // Year 1 and the year before it: -1 in the Miladi calendar, 0 in the
      // astronomical years of the proleptic calendars (a leap year in both).
      {kMiladi, {1, 1, 1}, -719164, 6},
      {kMiladi, {31, 12, -1}, -719165, 5},
      {kMiladi, {29, 2, -1}, -719471, 0},
      {kJulian, {1, 1, 1}, -719164, 6},
      {kJulian, {31, 12, 0}, -719165, 5},
      {kGregorian, {1, 1, 1}, -719162, 1},
      {kGregorian, {29, 2, 0}, -719469, 2},
      {kGregorian, {1, 3, 0}, -719468, 3},
      // Julian Day 0 began at noon of 1 January 4713 BC (Julian), a Monday.
      {kMiladi, {1, 1, -4713}, -2440588, 1},
      {kJulian, {1, 1, -4712}, -2440588, 1},
      {kGregorian, {24, 11, -4713}, -2440588, 1},
      {kGregorian, {31, 12, 9999}, 2932896, 5},
  };
  for (const auto& c : cases) {
    const int days = c.calendar == kGregorian ? DaysFromGregorian(c.date)
                     : c.calendar == kJulian  ? DaysFromJulian(c.date)
                                              : DaysFromMiladi(c.date);
    const CivilDate back = c.calendar == kGregorian ? GregorianFromDays(c.days)
                           : c.calendar == kJulian  ? JulianFromDays(c.days)
                                                    : MiladiFromDays(c.days);
    EXPECT_EQ(days, c.days) << c.calendar << " " << Text(c.date);
    EXPECT_EQ(back, c.date) << c.calendar << " " << Text(c.date);
    EXPECT_EQ(WeekdayOfDays(c.days), c.weekday) << Text(c.date);
  }
  // The reckoning's day numbers count from noon of 31 December 1899.
  EXPECT_EQ(DaysFromMiladi({1, 1, 1900}) + kMidnightCountOfDay0, 1);
  EXPECT_EQ(DayNumberOfDate(1, 1, 1900), 0.5f);
  EXPECT_EQ(kFirstGregorianDays, DaysFromMiladi(kFirstGregorianDate));
}

// The weekday of a day count is the engine's weekday of its Julian date,
// over a sample of the days of -4713 to 9999 (every 97th, so that each
// weekday and each day of the month come round).
TEST(CivilDays, GivesTheEnginesWeekdays) {
  const int first = DaysFromMiladi({1, 1, -4713});
  const int last = DaysFromMiladi({31, 12, 9999});
  int failures = 0;
  for (int days = first; days <= last; days += 97) {
    // Julian Date 2440587.5 is the midnight that began 1 January 1970.
    const Real julian_date = static_cast<Real>(days + 2440587) + 0.5f;
    if (static_cast<int>(WeekdayOf(julian_date)) - 1 != WeekdayOfDays(days) && ++failures <= 10) {
      ADD_FAILURE() << Text(MiladiFromDays(days));
    }
  }
  EXPECT_EQ(failures, 0);
}

// Days 0 and 32 and the like roll over into the neighbouring months, as the
// reckoning's day numbers do; the reckoning reads year 0 as -1.
TEST(CivilDays, CountsDaysOutsideTheMonthOnFromItsFirst) {
  EXPECT_EQ(DaysFromMiladi({0, 3, 2024}), DaysFromMiladi({29, 2, 2024}));
  EXPECT_EQ(DaysFromMiladi({31, 2, 2023}), DaysFromMiladi({3, 3, 2023}));
  EXPECT_EQ(DaysFromMiladi({32, 12, 2023}), DaysFromMiladi({1, 1, 2024}));
  EXPECT_EQ(DaysFromMiladi({0, 1, 1}), DaysFromMiladi({31, 12, -1}));
  EXPECT_EQ(DaysFromMiladi({1, 6, 0}), DaysFromMiladi({1, 6, -1}));
  // Within October 1582 the days before the 15th are Julian.
  EXPECT_EQ(DaysFromMiladi({14, 10, 1582}), DaysFromMiladi({24, 10, 1582}));
  EXPECT_EQ(DaysFromMiladi({5, 10, 1582}), DaysFromMiladi({15, 10, 1582}));
  EXPECT_EQ(DaysFromGregorian({0, 1, 2000}), DaysFromGregorian({31, 12, 1999}));
  EXPECT_EQ(DaysFromJulian({30, 2, 1900}), DaysFromJulian({1, 3, 1900}));
}

TEST(CivilDays, ReadsDatesFromTheFifteenthOfOctober1582AsGregorian) {
  const struct {
    float day, month, year;
    bool gregorian;
  } cases[] = {
      {4, 10, 1582, false},
      {14, 10, 1582, false},
      {14.5f, 10, 1582, false},
      {15, 10, 1582, true},
      {1, 11, 1582, true},
      {31, 9, 1582, false},
      {1, 1, 1583, true},
      {31, 12, 1581, false},
      {40, 9, 1582, false},
      {0, 11, 1582, true},
      {1, 1, -2000, false},
      {1, 1, 1e30f, true},
      {1, 1, std::numeric_limits<float>::quiet_NaN(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadsAsGregorian(c.day, c.month, c.year), c.gregorian)
        << c.day << "/" << c.month << "/" << c.year;
    if (std::isfinite(c.year) && c.day == std::floor(c.day) && std::fabs(c.year) < 1e6f) {
      EXPECT_EQ(ReadsAsGregorian(static_cast<int>(c.day), static_cast<int>(c.month),
                                 static_cast<int>(c.year)),
                c.gregorian);
    }
  }
  EXPECT_TRUE(InTheReformGap({5, 10, 1582}));
  EXPECT_TRUE(InTheReformGap({14, 10, 1582}));
  EXPECT_FALSE(InTheReformGap({4, 10, 1582}));
  EXPECT_FALSE(InTheReformGap({15, 10, 1582}));
  EXPECT_FALSE(IsMiladiDay({10, 10, 1582}));
  EXPECT_FALSE(IsMiladiDay({1, 1, 0}));
  EXPECT_FALSE(IsMiladiDay({29, 2, 1700}));
  EXPECT_TRUE(IsMiladiDay({29, 2, 1500}));
  EXPECT_TRUE(IsMiladiDay({29, 2, -5}));  // astronomical -4: Julian leap year
  EXPECT_FALSE(IsMiladiDay({29, 2, -4}));
  EXPECT_EQ(DaysInMiladiMonth(10, 1582), 21);
  EXPECT_EQ(LastDayOfMiladiMonth(10, 1582), 31);
}

// The ends of the years counted come back to themselves.
TEST(CivilDays, CountsTheFirstAndLastYears) {
  for (const CivilDate date :
       {CivilDate{1, 1, kFirstCivilYear}, CivilDate{31, 12, kLastCivilYear}}) {
    EXPECT_EQ(GregorianFromDays(DaysFromGregorian(date)), date);
    EXPECT_EQ(JulianFromDays(DaysFromJulian(date)), date);
    EXPECT_EQ(MiladiFromDays(DaysFromMiladi(date)), date);
  }
  // 400 Gregorian years are 146097 days, 4 Julian years 1461.
  EXPECT_EQ(
      DaysFromGregorian({1, 1, kLastCivilYear}) - DaysFromGregorian({1, 1, kLastCivilYear - 400}),
      146097);
  EXPECT_EQ(DaysFromJulian({1, 3, kFirstCivilYear + 4}) - DaysFromJulian({1, 3, kFirstCivilYear}),
            1461);
}

}  // namespace
}  // namespace quorvantel::engine
