// Every day of the years -10000 to 10000 in each calendar of the civil day
// count: the next count, the next date, and back.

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

struct CalendarUnderTest {
  const char* name;
  std::function<int(const CivilDate&)> to_days;
  std::function<CivilDate(int)> from_days;
  std::function<bool(int)> leap;
  int year_after_minus_one;  // 0 with astronomical years, 1 without a year 0
};

// The day after `date` by the calendar's rules, ignoring the reform.
CivilDate NextDay(const CalendarUnderTest& calendar, const CivilDate& date) {
  constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int length = date.month == 2 && calendar.leap(date.year) ? 29 : kLengths[date.month - 1];
  if (date.day < length) return {date.day + 1, date.month, date.year};
  if (date.month < 12) return {1, date.month + 1, date.year};
  return {1, 1, date.year == -1 ? calendar.year_after_minus_one : date.year + 1};
}

class CivilDaysWalk : public ::testing::TestWithParam<int> {};

// Every day of the years -10000 to 10000: the count of each day is one more
// than the last's, its date the next one by the calendar's rules, it comes
// back to its count, and the weekdays follow each other.
TEST_P(CivilDaysWalk, EveryDayFollowsTheLastAndComesBack) {
  const auto astronomical_gregorian_leap = [](int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  };
  const auto astronomical_julian_leap = [](int year) { return year % 4 == 0; };
  const CalendarUnderTest calendars[] = {
      {"gregorian", DaysFromGregorian, GregorianFromDays, astronomical_gregorian_leap, 0},
      {"julian", DaysFromJulian, JulianFromDays, astronomical_julian_leap, 0},
      {"miladi", DaysFromMiladi, MiladiFromDays,
       [&](int year) {
         return year < 1582 ? astronomical_julian_leap(year < 0 ? year + 1 : year)
                            : astronomical_gregorian_leap(year);
       },
       1},
  };
  const CalendarUnderTest& calendar = calendars[GetParam()];
  const int first_year = -10000;
  const int last_year = 10000;
  CivilDate date{1, 1, first_year};
  int days = calendar.to_days(date);
  const int first_days = days;
  int weekday = WeekdayOfDays(days);
  int failures = 0;
  const auto fail = [&](const std::string& what) {
    if (++failures <= 10) ADD_FAILURE() << calendar.name << " " << Text(date) << ": " << what;
  };
  const bool miladi = calendar.year_after_minus_one == 1;
  while (date.year <= last_year) {
    if (calendar.to_days(date) != days) fail("counted " + std::to_string(calendar.to_days(date)));
    if (calendar.from_days(days) != date) fail("back as " + Text(calendar.from_days(days)));
    if (WeekdayOfDays(days) != weekday) fail("weekday " + std::to_string(WeekdayOfDays(days)));
    if (miladi && !IsMiladiDay(date)) fail("not a Miladi day");
    date = miladi && date == CivilDate{4, 10, 1582} ? kFirstGregorianDate : NextDay(calendar, date);
    ++days;
    weekday = (weekday + 1) % 7;
    if (failures > 10) break;
  }
  EXPECT_EQ(failures, 0);
  // 20001 years (20000 in the Miladi calendar, which lacks a year 0) of
  // 365 days and their leap days, less the ten days of the reform.
  int leap_days = 0;
  for (int year = first_year; year <= last_year; ++year) {
    if (!(miladi && year == 0)) leap_days += calendar.leap(year) ? 1 : 0;
  }
  const int years = last_year - first_year + (miladi ? 0 : 1);
  EXPECT_EQ(days - first_days, years * 365 + leap_days - (miladi ? 10 : 0)) << calendar.name;
}

INSTANTIATE_TEST_SUITE_P(Calendars, CivilDaysWalk, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace quorvantel::engine
