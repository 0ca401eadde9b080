#pragma once
// Walks the civil days of a range of years as the engine reads them: Julian
// before 15 October 1582, Gregorian from then on, without a year 0.

#include "engine/whole_dates.hpp"

namespace quorvantel::engine::testing {

inline int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const int astronomical = year < 0 ? year + 1 : year;
  const bool julian_leap = ((astronomical % 4) + 4) % 4 == 0;
  const bool leap = year > 1582 ? julian_leap && (astronomical % 100 != 0 || astronomical % 400 == 0)
                                : julian_leap;
  return leap ? 29 : 28;
}

// Calls visit(day, month, year) for every day of the years first to last.
template <typename Visit>
void ForEachDay(int first_year, int last_year, Visit&& visit) {
  for (int year = first_year; year <= last_year; ++year) {
    if (year == 0) continue;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        if (year == 1582 && month == 10 && day >= 5 && day <= 14) continue;  // skipped by the reform
        visit(day, month, year);
      }
    }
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
