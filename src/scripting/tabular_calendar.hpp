#pragma once
// The tabular Islamic calendar in integer arithmetic: months of 30 and 29
// days in turn, the twelfth of 30 days in the 11 leap years of each 30-year
// cycle (2, 5, 7, 10, 13, 16, 18, 21, 24, 26 and 29), counted from an epoch
// of 1 Muharram 1: Friday 16 July 622 of the Julian calendar, as ICU's
// "civil" calendar counts, or the Thursday before. Its days follow ICU's
// arithmetic step by step, so that the two agree on every day (a walk over
// the years 1 to 9999 proves it); it needs no ICU.

#include "engine/civil_days.hpp"

namespace quorvantel::scripting::tabular {

// The day counts (engine/civil_days.hpp) of 1 Muharram 1 for either epoch.
inline constexpr int kFridayEpoch = engine::DaysFromJulian({16, 7, 622});
inline constexpr int kThursdayEpoch = kFridayEpoch - 1;
static_assert(engine::WeekdayOfDays(kFridayEpoch) == 5, "16 July 622 was a Friday");

// Days from the epoch to 1 Muharram of `year` (any year within ±10^6).
constexpr long long DaysBeforeYear(long long year) {
  const long long cycles = 3 + 11 * year;  // leap days before the year, times 30, plus 3
  const long long leap_days = cycles >= 0 ? cycles / 30 : -((29 - cycles) / 30);
  return (year - 1) * 354 + leap_days;
}

// Days from 1 Muharram to the first of month `month0` (0 to 12): ⌈29.5 × month0⌉.
constexpr long long DaysBeforeMonth(long long month0) { return (59 * month0 + 1) / 2; }

// The Hegira date of the day `days` after the epoch's 1 Muharram 1 (any day
// within ±3·10^8).
constexpr engine::CivilDate DateOfDays(long long days) {
  const long long numerator = 30 * days + 10646;
  long long year = numerator >= 0 ? numerator / 10631 : -((10630 - numerator) / 10631);
  // ⌈(day of the year − 29) ÷ 29.5⌉, at most 11.
  const long long twice = 2 * (days - 29 - DaysBeforeYear(year));
  long long month0 = twice >= 0 ? (twice + 58) / 59 : -((-twice) / 59);
  if (month0 > 11) month0 = 11;
  const long long day = days - DaysBeforeYear(year) - DaysBeforeMonth(month0) + 1;
  return {static_cast<int>(day), static_cast<int>(month0 + 1), static_cast<int>(year)};
}

// The days after the epoch of a Hegira date, or false when the calendar has
// no such day (the month outside 1 to 12, the day outside its month, the
// year beyond ±10^6).
constexpr bool DaysOfDate(const engine::CivilDate& date, long long& days) {
  if (date.month < 1 || date.month > 12 || date.year < -1'000'000 || date.year > 1'000'000) {
    return false;
  }
  const long long month0 = date.month - 1;
  const long long first = DaysBeforeYear(date.year) + DaysBeforeMonth(month0);
  const long long next = date.month == 12 ? DaysBeforeYear(date.year + 1)
                                          : DaysBeforeYear(date.year) + DaysBeforeMonth(month0 + 1);
  if (date.day < 1 || date.day > next - first) return false;
  days = first + date.day - 1;
  return true;
}

static_assert(DateOfDays(0) == engine::CivilDate{1, 1, 1});
static_assert(DateOfDays(353) == engine::CivilDate{29, 12, 1});
static_assert(DateOfDays(354 + 354) == engine::CivilDate{30, 12, 2}, "year 2 is a leap year");

}  // namespace quorvantel::scripting::tabular
