#pragma once
// Day numbers of whole-numbered dates in integer arithmetic: MidnightCount
// gives DayNumberOfDate bit for bit, at a fraction of the cost, for every
// whole day 0 to 31 of every month 1 to 12 of the years −21067 to 24866,
// which are the years all of whose such dates begin at midnights below 2^23
// in magnitude, where a day number ending in .5 is still exact in binary32.
//
// Step by step through DayNumberOfDate, with |yy| ≤ 24866:
// - the shifted month mm and year yy are small whole numbers;
// - yy ÷ 100 and A ÷ 4 are wide quotients of whole numbers by 100 and 4; a
//   fraction of a hundredth is far from the next whole number in the wide
//   format, so their floors are those of the exact quotients;
// - for yy ≥ 0, 365.25 × yy (11 by 15 bits) is exact in the wide format, and
//   C = ⌊365.25 × yy⌋ − 694025 is a whole number below 2^24: exact;
// - for yy < 0, 365.25 × yy − 0.75 is a whole number of quarters, exact in
//   the wide format, but the store that TruncReal makes of it is exact only
//   below 2^22 in magnitude; from there (yy ≤ −11484) binary32 keeps halves.
//   Where yy is a multiple of 4 the value ends in .75 and is a tie, which
//   goes to the even half, the whole number one further from 0: C is one
//   day lower than the exact formula gives. Otherwise the value is whole,
//   ends in .5, or ends in .25 and rounds to the whole number toward 0, and
//   TruncReal gives the exact formula's result, which is the civil day count
//   (civil_days.hpp). MidnightCount makes the same correction to it;
// - ⌊mm × 30.6001 + 30.6001⌋: the binary32 30.6001 is 30.6000996, and for mm
//   up to 14 the product is never within 10^-4 of a whole number, so this is
//   (mm + 1) × 306001 ÷ 10000 rounded down;
// - the sum of these whole numbers and D − 0.5 is exact in the wide format
//   and stored exactly as long as it stays below 2^23 in magnitude: from
//   day 0 of January of −21067 (−8388319.5) to day 31 of December of 24866
//   (8388524.5). Day 31 of December 24867 (8388889.5) and day 0 of January
//   −21068 (−8388685.5) lie beyond.
// The tests compare this formula with DayNumberOfDate for every such date.

#include <cstdint>
#include <optional>

#include "engine/civil_days.hpp"
#include "engine/date_triple.hpp"

namespace quorvantel::engine {

inline constexpr int kWholeDateFirstYear = -21067;
inline constexpr int kWholeDateLastYear = 24866;

struct WholeDate {
  int day;
  int month;
  int year;
};

// The date as whole numbers, when it is whole and inside the range above
// (days from `first_day` to 31).
inline std::optional<WholeDate> AsWholeDate(Real day, Real month, Real year, int first_day) {
  if (!(day >= static_cast<Real>(first_day) && day <= 31 && month >= 1 && month <= 12 &&
        year >= kWholeDateFirstYear && year <= kWholeDateLastYear)) {
    return std::nullopt;
  }
  const WholeDate whole{static_cast<int>(day), static_cast<int>(month), static_cast<int>(year)};
  if (static_cast<Real>(whole.day) != day || static_cast<Real>(whole.month) != month ||
      static_cast<Real>(whole.year) != year) {
    return std::nullopt;
  }
  return whole;
}

namespace detail {
// From here down, binary32 holds 365.25 × yy − 0.75 only to halves.
inline constexpr int kFirstYearCountedInHalves = -11484;
}  // namespace detail

// The midnight count of the day DaysFromMiladi counts as 0 (1 January 1970):
// day numbers count from noon of 31 December 1899, whose following midnight
// begins 1 January 1900 and ends in .5.
inline constexpr int kMidnightCountOfDay0 = 25568;

// DayNumberOfDate(day, month, year) + 0.5 for a date in the range above: the
// day numbers of midnights end in .5. It is the civil day count of the date
// (year 0 read as -1) from the 1900 epoch, but one day lower where binary32
// rounds a tie the other way (the years of yy below, counted in halves).
constexpr int MidnightCount(int day, int month, int year) {
  const int count = DaysFromMiladi({day, month, year}) + kMidnightCountOfDay0;
  const int yy = AstronomicalYear(year) - (month < 3 ? 1 : 0);
  return yy <= detail::kFirstYearCountedInHalves && yy % 4 == 0 ? count - 1 : count;
}

}  // namespace quorvantel::engine
