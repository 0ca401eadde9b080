#pragma once
// Day numbers of whole-numbered dates in integer arithmetic. For a whole day
// 0 to 31, month 1 to 12 and year −4713 to 9999 every step of DayNumberOfDate
// is exact in the engine's model: the products and sums are whole numbers or
// quarters far inside the binary32 range, and no quotient that is floored lies
// near a whole number. So the integer formula below gives the same day numbers
// bit for bit, at a fraction of the cost; the tests compare the conversions
// built on it with the straightforward computation for every such date.

#include <cstdint>
#include <optional>

#include "engine/date_triple.hpp"

namespace quorvantel::engine {

inline constexpr int kWholeDateFirstYear = -4713;
inline constexpr int kWholeDateLastYear = 9999;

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
constexpr int FloorDivide(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace detail

// DayNumberOfDate(day, month, year) + 0.5 for a date in the range above: the
// day numbers of midnights end in .5.
constexpr int MidnightCount(int day, int month, int year) {
  int yy = year < 0 ? year + 1 : year;
  int mm = month;
  if (month < 3) {
    mm = month + 12;
    yy -= 1;
  }
  int b = 0;
  const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  if (gregorian) {
    const int a = detail::FloorDivide(yy, 100);
    b = (2 - a) + detail::FloorDivide(a, 4);
  }
  // ⌊365.25 × yy⌋ for yy ≥ 0; the whole part toward zero of 365.25 × yy − 0.75 below.
  const int quarter_days = 1461 * yy;
  const int c = (yy >= 0 ? quarter_days / 4 : -((3 - quarter_days) / 4)) - 694025;
  // ⌊(mm + 1) × 30.6001⌋: the binary32 30.6001 is 30.6000996, never near a whole step.
  const int days_before_month = (mm + 1) * 306001 / 10000;
  return ((b + c) + days_before_month) + day;
}

}  // namespace quorvantel::engine
