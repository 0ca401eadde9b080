/*
 * Holds day arithmetic and refusal texts to two outside measures: the engine's own count of days,
 * and tables of dates with the words expected for each. Days stepped by ShiftDays go through
 * Midnight, which turns a day into a number, so a step of n days must change that number by n. The
 * tables share one Case type for Miladi and Hegira dates, and each row goes to the problem
 * function of its calendar.
 */
#include "scripting/date_rules.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "engine/whole_dates.hpp"

namespace quorvantel::scripting {
namespace {

// Only differences of this count are used, so the day it starts from does not matter.
int Midnight(const CivilDay& day) { return engine::MidnightCount(day.day, day.month, day.year); }

// The month lengths and the day steps agree with the engine's own count of
// days, over the whole calendar the engine reads (both calendars, the
// reform, the step from -1 to 1).
TEST(DateRules, MonthLengthsAndDayStepsAgreeWithTheEnginesDayCount) {
  for (int year = -4713; year <= 9999; ++year) {
    if (year == 0) continue;
    for (int month = 1; month <= 12; ++month) {
      const CivilDay first{1, month, year};
      // For December 9999 this step lands in year 10000, one past the last year of the loop.
      const CivilDay next_first =
          ShiftDays(CivilDay{engine::LastDayOfMiladiMonth(month, year), month, year}, 1);
      ASSERT_EQ(next_first.day, 1) << month << "/" << year;
      // October 1582 ran from 1 to 4 and from 15 to 31: its last day is 31, but it had 31 - 10 =
      // 21 days.
      const int gap = year == 1582 && month == 10 ? 10 : 0;
      ASSERT_EQ(Midnight(next_first) - Midnight(first),
                engine::LastDayOfMiladiMonth(month, year) - gap)
          << month << "/" << year;
      // Three days either way from both ends cross into the neighbouring months. From 1 October
      // 1582 they reach only the 4th, so the step over the reform is checked by itself after the
      // loops.
      for (int days = -3; days <= 3; ++days) {
        for (const CivilDay day :
             {first, CivilDay{engine::LastDayOfMiladiMonth(month, year), month, year}}) {
          const CivilDay shifted = ShiftDays(day, days);
          ASSERT_EQ(Midnight(shifted) - Midnight(day), days)
              << day.day << "/" << month << "/" << year << " " << days;
          ASSERT_EQ(ShiftDays(shifted, -days).day, day.day);
        }
      }
    }
  }
  EXPECT_EQ(ShiftDays({31, 12, -1}, 1).year, 1);
  EXPECT_EQ(ShiftDays({1, 1, 1}, -1).year, -1);
  const CivilDay after_reform = ShiftDays({4, 10, 1582}, 1);
  EXPECT_EQ(after_reform.day, 15);
  EXPECT_EQ(ShiftDays({15, 10, 1582}, -1).day, 4);
}

// The fields of the date can hold fractions such as 1.5, which the rules must refuse by name.
struct Case {
  engine::MiladiDate date;
  const char* problem;  // empty for a date that is taken
};

// With several bad fields one reason is given: {0, 0, 0} is refused for its year, not for its day
// or month.
TEST(DateRules, TakesRealDaysInTheRangeAndSaysWhyNotOtherwise) {
  const Case cases[] = {
      {{29, 2, 2000}, ""},  // Gregorian leap year divisible by 400
      {{29, 2, 1900}, "no 29 February in 1900"},
      {{29, 2, 2100}, "no 29 February in 2100"},
      {{29, 2, 2024}, ""},
      {{29, 2, 2023}, "no 29 February in 2023"},
      {{29, 2, 1600}, ""},
      {{29, 2, 1700}, "no 29 February in 1700"},
      {{29, 2, 1500}, ""},  // Julian: every fourth year
      {{29, 2, 1501}, "no 29 February in 1501"},
      {{31, 4, 2024}, "no 31 April in 2024"},
      {{30, 4, 2024}, ""},
      {{32, 1, 2024}, "no 32 January in 2024"},
      {{0, 1, 2024}, "no day 0"},
      {{-3, 1, 2024}, "no day -3"},
      {{1, 13, 2024}, "no month 13"},
      {{1, 0, 2024}, "no month 0"},
      {{1.5f, 1, 2024}, "day 1.5 is not a whole number"},
      {{1, 2.5f, 2024}, "month 2.5 is not a whole number"},
      {{1, 1, 2000.5f}, "year 2000.5 is not a whole number"},
      {{4, 10, 1582}, ""},
      {{5, 10, 1582}, "no 5 October in 1582: 15 October followed 4 October"},
      {{14, 10, 1582}, "no 14 October in 1582: 15 October followed 4 October"},
      {{15, 10, 1582}, ""},
      {{31, 10, 1582}, ""},
      {{0, 0, 0}, "no year 0: -1 is the year before 1"},
      {{1, 1, 0}, "no year 0: -1 is the year before 1"},
      {{1, 1, -1}, ""},
      {{1, 1, -4713}, ""},
      {{31, 12, -4714}, "year -4714 is outside -4713...9999"},
      {{31, 12, 9999}, ""},
      {{1, 1, 10000}, "year 10000 is outside -4713...9999"},
      {{1, 1, 300000}, "year 300000 is outside -4713...9999"},
      {{1, 1, 1e30f}, "year 1e+30 is outside -4713...9999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MiladiProblem(c.date), c.problem)
        << c.date.day << "/" << c.date.month << "/" << c.date.year;
    // The yes-or-no answer must match the reason: in range exactly when there is no problem to
    // tell.
    EXPECT_EQ(IsDayInRange(c.date), std::string_view(c.problem).empty())
        << c.date.day << "/" << c.date.month << "/" << c.date.year;
  }
}

// Day 30 is the upper limit whatever the month; 31 is refused with words that leave open whether
// the month has 29 or 30.
TEST(DateRules, TakesHegiraDaysOneToThirtyOfMonthsOneToTwelve) {
  const Case cases[] = {
      {{1, 1, 1446}, ""},
      {{30, 12, 1446}, ""},
      {{31, 1, 1446}, "no day 31: a Hegira month has 29 or 30"},
      {{0, 1, 1446}, "no day 0: a Hegira month has 29 or 30"},
      {{1, 13, 1446}, "no month 13"},
      {{1, 0, 1446}, "no month 0"},
      {{1.5f, 1, 1446}, "day 1.5 is not a whole number"},
      {{1, 1, 1446.5f}, "year 1446.5 is not a whole number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HegiraProblem(c.date), c.problem)
        << c.date.day << "/" << c.date.month << "/" << c.date.year;
  }
}

}  // namespace
}  // namespace quorvantel::scripting
