#pragma once
// Walks the civil days of a range of years as the engine reads them: Julian
// before 15 October 1582, Gregorian from then on, without a year 0, by the
// civil day count (its own walk proves it, civil_days_test.cpp).

#include "engine/civil_days.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine::testing {

// The day count of 1 January of `year`, or of the year after it when it is
// 0, which the calendar lacks.
inline int FirstDayOfYear(int year) { return DaysFromMiladi({1, 1, year == 0 ? 1 : year}); }

// Calls visit(day, month, year) for every day of the years first to last.
template <typename Visit>
void ForEachDay(int first_year, int last_year, Visit&& visit) {
  const int end = FirstDayOfYear(last_year == -1 ? 1 : last_year + 1);
  for (int days = FirstDayOfYear(first_year); days < end; ++days) {
    const CivilDate date = MiladiFromDays(days);
    visit(date.day, date.month, date.year);
  }
}

// A range of years, cut into blocks of 500 that the test runner can run side
// by side.
struct YearRange {
  int first;
  int last;
};

inline constexpr int kYearsPerBlock = 500;

constexpr int BlockCount(YearRange years) {
  return (years.last - years.first) / kYearsPerBlock + 1;
}

constexpr YearRange BlockOf(YearRange years, int block) {
  const int first = years.first + block * kYearsPerBlock;
  const int last = first + kYearsPerBlock - 1;
  return YearRange{first, last < years.last ? last : years.last};
}

// The years in which day numbers lead to a date and back to themselves.
inline constexpr YearRange kRoundTripYears{-4713, 9999};

// The years whose whole-numbered dates the conversion takes in integer
// arithmetic (whole_dates.hpp).
inline constexpr YearRange kWholeDateYears{kWholeDateFirstYear, kWholeDateLastYear};

}  // namespace quorvantel::engine::testing
