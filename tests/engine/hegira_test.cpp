#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/calendar.hpp"
#include "engine/hegira_rules.hpp"
#include "fault_matchers.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

struct ConversionCase {
  DateTriple entered;
  int steps;
  DateTriple first;
  std::optional<DateTriple> second;  // the day before, only when the first day is 29 or more
  DateTriple result;
  Real julian_date;
};

const ConversionCase kConversionCases[] = {
    {{1, 1, 2000}, 1, {24, 9, 1420}, {}, {24, 9, 1420}, 2451544.5f},
    {{1, 1, 1900}, 1, {30, 8, 1317}, DateTriple{29, 8, 1317}, {30, 8, 1317}, 2415020.5f},
    {{15, 10, 1582}, 0, {18, 9, 990}, {}, {18, 9, 990}, 2299160.5f},
    {{4, 10, 1582}, 0, {17, 9, 990}, {}, {17, 9, 990}, 2299159.5f},
    {{16, 7, 622}, 0, {2, 1, 1}, {}, {2, 1, 1}, 1948439.5f},
    {{15, 7, 622}, 0, {1, 1, 1}, {}, {1, 1, 1}, 1948438.5f},
    {{21, 1, 2023}, 1, {29, 7, 1444}, DateTriple{28, 6, 1444}, {29, 6, 1444}, 2459965.5f},
    {{20, 2, 2023}, 1, {30, 7, 1444}, DateTriple{29, 7, 1444}, {30, 7, 1444}, 2459995.5f},
    {{14, 9, 2023}, 1, {29, 3, 1445}, DateTriple{28, 2, 1445}, {29, 2, 1445}, 2460201.5f},
    {{15, 9, 2023}, 1, {30, 2, 1445}, DateTriple{29, 3, 1445}, {30, 2, 1445}, 2460202.5f},
    {{18, 7, 2023}, 0, {1, 1, 1445}, {}, {1, 1, 1445}, 2460143.5f},
    {{17, 4, 1901}, 1, {28, 12, 1318}, {}, {28, 12, 1318}, 2415491.5f},
    {{18, 4, 1901}, 1, {29, 1, 1319}, DateTriple{28, 12, 1318}, {29, 12, 1318}, 2415492.5f},
    {{19, 4, 1901}, 0, {1, 1, 1319}, {}, {1, 1, 1319}, 2415493.5f},
    {{5, 3, 2024}, 1, {25, 8, 1445}, {}, {25, 8, 1445}, 2460374.5f},
    {{15, 3, 2024}, 0, {5, 9, 1445}, {}, {5, 9, 1445}, 2460384.5f},
    {{31, 12, 9999}, 3, {29, 4, 9666}, DateTriple{28, 3, 9666}, {29, 3, 9666}, 5373483.5f},
    {{1, 1, 1}, 0, {18, 5, -641}, {}, {18, 5, -641}, 1721423.5f},
    {{1, 1, 0}, 0, {6, 5, -642}, {}, {6, 5, -642}, 1721057.5f},
    {{1, 1, -1}, 0, {6, 5, -642}, {}, {6, 5, -642}, 1721057.5f},
    {{15, 6, -100}, 0, {10, 10, -744}, {}, {10, 10, -744}, 1685063.5f},
    {{1, 13, 1999}, 1, {24, 9, 1420}, {}, {24, 9, 1420}, 2451544.5f},
    {{0, 1, 2000}, 1, {23, 9, 1420}, {}, {23, 9, 1420}, 2451543.5f},
    {{1.5f, 1, 2000}, 1, {24.5f, 9, 1420}, {}, {24.5f, 9, 1420}, 2451545.0f},
    // The mean count's years 0 and -1 are shown as -1 and -2 (there is no
    // Hegira year 0): the first and last days of the year before 1, a 29th
    // whose first computation is already in year 1, and the year before that.
    {{25, 7, 621}, 0, {1, 1, -1}, {}, {1, 1, -1}, 1948083.5f},
    {{14, 7, 622}, 1, {30, 12, -1}, DateTriple{29, 1, 1}, {30, 12, -1}, 1948437.5f},
    {{13, 7, 622}, 1, {29, 1, 1}, DateTriple{28, 12, -1}, {29, 12, -1}, 1948436.5f},
    {{5, 8, 620}, 0, {1, 1, -2}, {}, {1, 1, -2}, 1947729.5f},
    {{1, 1, 621}, 0, {3, 6, -2}, {}, {3, 6, -2}, 1947878.5f},
    {{4, 8, 620}, 1, {30, 12, -3}, DateTriple{29, 12, -3}, {30, 12, -3}, 1947728.5f},
};

void ExpectSameDate(const DateTriple& actual, const DateTriple& expected) {
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.year, expected.year);
}

using HegiraOfDateFn = DateTriple (*)(Calendar&, Real, Real, Real, int*);
using ConvertFn = DateTriple (*)(Calendar&, Real, Real, Real);

struct Path {
  const char* name;
  HegiraOfDateFn hegira_of_date;
  ConvertFn convert;
};

const Path kPaths[] = {
    {"fast", &HegiraOfDate, &ConvertToHegira},
    {"reference", &reference::HegiraOfDate, &reference::ConvertToHegira},
};

TEST(ConvertToHegira, TableOfConversions) {
  for (const Path& path : kPaths) {
    Calendar calendar;
    for (const ConversionCase& c : kConversionCases) {
      const DateTriple& e = c.entered;
      SCOPED_TRACE(::testing::Message()
                   << path.name << " " << e.day << "." << e.month << "." << e.year);
      PrepareConversion(calendar);
      int steps = -1;
      ExpectSameDate(path.hegira_of_date(calendar, e.day, e.month, e.year, &steps), c.first);
      EXPECT_EQ(steps, c.steps);
      EXPECT_EQ(calendar.julian_date_flag, 1);
      EXPECT_EQ(calendar.recorded_julian_date, c.julian_date);
      if (c.second) {
        ExpectSameDate(path.hegira_of_date(calendar, e.day - 1, e.month, e.year, nullptr),
                       *c.second);
      }
      EXPECT_EQ(calendar.recorded_julian_date, c.julian_date)
          << "set by the first computation only";

      PrepareConversion(calendar);
      ExpectSameDate(path.convert(calendar, e.day, e.month, e.year), c.result);
      EXPECT_EQ(calendar.recorded_julian_date, c.julian_date);
    }
  }
}

// The search of HegiraOfDate step by step: the search day, the lunation's
// new moon, the midnight that begins its day and the days from there to the
// entered day.
struct SearchStep {
  Real search_day;
  Real whole_day;
  double fraction;  // 9 significant digits
  Real midnight;
  Real days_since;
};

void ExpectSearch(const DateTriple& entered, std::initializer_list<SearchStep> steps) {
  const Real entered_day = DayNumberOfDate(entered.day, entered.month, entered.year);
  DateTriple search_date = entered;
  for (const SearchStep& step : steps) {
    const Real search_day = DayNumberOfDate(search_date.day, search_date.month, search_date.year);
    EXPECT_EQ(search_day, step.search_day);
    const NewMoon moon = NewMoonNear(search_date.day, search_date.month, search_date.year);
    EXPECT_EQ(moon.whole_day, step.whole_day);
    EXPECT_EQ(moon.fraction, static_cast<Real>(step.fraction));
    const Real midnight = MidnightOfNewMoon(moon.whole_day, moon.fraction);
    EXPECT_EQ(midnight, step.midnight);
    EXPECT_EQ(entered_day - midnight, step.days_since);
    search_date = DateOfDayNumber(search_day - 28.5f);
  }
}

// The count of mean years and months from the epoch, values to 9 digits.
void ExpectMeanCount(Real entered, Real julian_date, Real since_epoch, double years, Real year,
                     double months, Real month) {
  Calendar calendar;
  PrepareConversion(calendar);
  const hegira::MeanCount count = hegira::MeanCountOf(calendar, entered);
  EXPECT_EQ(count.julian_date, julian_date);
  EXPECT_EQ(count.since_epoch, since_epoch);
  EXPECT_EQ(count.years, static_cast<Real>(years));
  EXPECT_EQ(count.year, year);
  EXPECT_EQ(count.months, static_cast<Real>(months));
  EXPECT_EQ(count.month, month);
}

TEST(HegiraOfDate, TraceOfTheFirstOfJanuary2000) {
  ExpectSearch({1, 1, 2000}, {{36524.5f, 36530, 0.141851425, 36529.5f, -5},
                              {36496, 36500, 0.634693861, 36500.5f, 24}});
  const DateTriple search_date = DateOfDayNumber(36496);
  ExpectSameDate(search_date, {3.5f, 12, 1999});
  ExpectMeanCount(36524.5f, 2451544.5f, 503492, 1420.82056, 1420, 9.84667969, 9);
}

TEST(HegiraOfDate, TraceOfThe18thOfApril1901) {
  ExpectSearch({18, 4, 1901},
               {{472.5f, 473, 0.200869083, 472.5f, 0}, {444, 443, 0.771663904, 443.5f, 29}});
  ExpectMeanCount(472.5f, 2415492.5f, 467440, 1319.08423, 1319, 1.01074219, 1);
}

// For the consecutive days of 1900 to 2100 the Hegira dates run without a
// break: each is the day after the one before, or the first of the next
// month after a 29th or 30th.
TEST(ConvertToHegira, ConsecutiveDaysFrom1900To2100RunWithoutABreak) {
  Calendar calendar;
  const Real first = DayNumberOfDate(1, 1, 1900);
  const Real last = DayNumberOfDate(31, 12, 2100);
  std::optional<DateTriple> previous;
  int breaks = 0;
  for (Real n = first; n <= last; n += 1) {
    const DateTriple miladi = DateOfDayNumber(n);
    PrepareConversion(calendar);
    const DateTriple hegira = ConvertToHegira(calendar, miladi.day, miladi.month, miladi.year);
    if (previous) {
      const bool next_day = hegira.day == previous->day + 1 && hegira.month == previous->month &&
                            hegira.year == previous->year;
      const bool next_month =
          hegira.day == 1 && (previous->day == 29 || previous->day == 30) &&
          ((hegira.month == previous->month + 1 && hegira.year == previous->year) ||
           (hegira.month == 1 && previous->month == 12 && hegira.year == previous->year + 1));
      if (!next_day && !next_month && ++breaks <= 10) {
        ADD_FAILURE() << "break at " << miladi.day << "." << miladi.month << "." << miladi.year;
      }
    }
    previous = hegira;
  }
  EXPECT_EQ(breaks, 0);
}

TEST(ConvertToHegira, FaultsOfAbsurdDates) {
  struct Case {
    DateTriple entered;
    int fault;
  };
  const Case cases[] = {
      {{1, 1, 1e30f}, error::kOverflow},
      {{1, 1, 1e10f}, error::kIllegalFunctionCall},
      {{1e30f, 1, 1990}, error::kOverflow},
      {{1, 1e30f, 1990}, error::kOverflow},
      {{1, 1, std::numeric_limits<Real>::infinity()}, error::kOverflow},
      {{1, 1, std::numeric_limits<Real>::quiet_NaN()}, error::kOverflow},
      {{std::numeric_limits<Real>::infinity(), 1, 1990}, error::kIllegalFunctionCall},
  };
  for (const Path& path : kPaths) {
    for (const Case& c : cases) {
      const DateTriple e = c.entered;
      Calendar calendar;
      EXPECT_EQ(FaultOf([&] { path.convert(calendar, e.day, e.month, e.year); }), c.fault)
          << path.name << " " << e.day << "." << e.month << "." << e.year;
    }
  }
}

// Near the lower end of the working range the search takes about 2000 steps
// and ends by itself; below it the search cannot reach a new moon before the
// entered day (it repeats itself or wanders), and the conversion still ends,
// with a day of zero or less.
TEST(ConvertToHegira, SearchAtTheLowerEndOfTheWorkingRangeEndsByItself) {
  for (const Path& path : kPaths) {
    Calendar calendar;
    int steps = 0;
    const DateTriple hegira = path.hegira_of_date(calendar, 1, 1, -700000, &steps);
    EXPECT_GT(steps, 1000) << path.name;
    EXPECT_LT(steps, hegira::kSearchStepLimit) << path.name;
    EXPECT_GE(hegira.day, 1) << path.name;
  }
}

TEST(ConvertToHegira, YearsBelowTheWorkingRangeEnd) {
  // −1E6 and −3E6: the search repeats itself; −1.2E6: it reaches the step limit.
  for (const Real year : {-1e6f, -1.2e6f, -3e6f, -1e8f}) {
    Calendar calendar;
    int steps = 0;
    const DateTriple fast = HegiraOfDate(calendar, 1, 1, year, &steps);
    EXPECT_LE(fast.day, 0) << year;
    EXPECT_LE(steps, hegira::kSearchStepLimit) << year;
    Calendar reference_calendar;
    ExpectSameDate(fast, reference::HegiraOfDate(reference_calendar, 1, 1, year));
    EXPECT_EQ(ConvertToHegira(calendar, 1, 1, year).day, fast.day);
  }
}

TEST(ConvertToHegira, FarYearsFollowTheStepsUnclamped) {
  // Far from 1900 the first new moon found lies long before the date: the
  // day is that whole distance less 29.
  Calendar calendar;
  const DateTriple far = ConvertToHegira(calendar, 1, 1, 300000);
  EXPECT_GT(far.day, 30);
  Calendar reference_calendar;
  ExpectSameDate(far, reference::ConvertToHegira(reference_calendar, 1, 1, 300000));
}

}  // namespace
}  // namespace quorvantel::engine
