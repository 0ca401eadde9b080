#pragma once
// The parts of the Hegira conversion that the fast and the straightforward
// paths share: the constants, the day of the month from the new moon, the
// month and year from the mean lengths, and the choice between the entered
// day and the day before.

#include "engine/calendar.hpp"

namespace quorvantel::engine::hegira {

inline constexpr Wide kStepBack = -28.5f;
inline constexpr Wide kTwentyNine = 29.0f;
inline constexpr Wide kThirty = 30.0f;
inline constexpr Wide kMinusTwentyNine = -29.0f;

// The search for the new moon before the entered day ends on its own for
// years from about −700000 on, after about 2100 steps at most there. Below
// that the binary32 day numbers are too coarse for the 28.5-day step: a step
// back can give the same search date again, and from then on the search
// would repeat itself forever, or it wanders for tens of thousands of steps.
// It is therefore also left when a step back gives the same search date
// again, or after kSearchStepLimit steps (more than twice the longest search
// that ends by itself). The conversion then goes on with the last new moon
// found, which lies on or after the entered day, so the day shown is zero or
// negative: visibly outside the working range.
inline constexpr int kSearchStepLimit = 5000;

// Whether the new moon's day is the entered day or later: search on.
inline bool SearchGoesOn(Real days_since, Real midnight, Real entered) {
  return days_since == kZero || midnight > entered;
}

// The entered day counted from the Hegira epoch in mean years and months.
struct MeanCount {
  Real julian_date;  // JD, recorded for the weekday
  Real since_epoch;  // Eh
  Real years;        // Yr
  Real year;         // HY before the corrections
  Real months;       // Mo
  Real month;        // HM before the corrections
};

inline MeanCount MeanCountOf(const Calendar& calendar, Real entered) {
  MeanCount count;
  count.julian_date = Store(entered + kJulianDateOfOrigin);
  count.since_epoch = Store(count.julian_date + kHegiraEpochOffset);
  const Wide mean_year = calendar.mean_lunar_year;
  count.years = Store(count.since_epoch / mean_year);
  count.year = Store(FloorWide(count.years));
  count.months = Store(((Wide{count.years} - count.year) * mean_year) / Wide{calendar.mean_lunar_month});
  count.month = Store(FloorWide(count.months));
  return count;
}

// Day, month and year from the days since the new moon's midnight and the
// entered day's number; records the Julian date for the weekday.
inline DateTriple HegiraFromDays(Calendar& calendar, Real days_since, Real entered) {
  Real day = days_since;
  if (day > kThirty) day = Store(day + kMinusTwentyNine);
  const MeanCount count = MeanCountOf(calendar, entered);
  Real year = count.year;
  Real month = count.month;
  if (day == kThirty) month = Store(month + kMinusOne);
  if (month < kZero) {
    month = Store(month + kTwelve);
    year = Store(year + kMinusOne);
  }
  if (month == kZero) {
    month = static_cast<Real>(kTwelve);
    year = Store(year + kMinusOne);
  }
  if (year <= kZero) year = Store(year + kMinusOne);
  if (calendar.julian_date_flag == kZero) {
    calendar.recorded_julian_date = count.julian_date;
    calendar.julian_date_flag = 1;
  }
  return DateTriple{day, month, year};
}

// The month of the day before settles a day of 29 or more, except a 30th.
template <typename HegiraOfDateFn>
DateTriple ConvertWith(Calendar& calendar, Real day, Real month, Real year,
                       HegiraOfDateFn hegira_of_date) {
  const DateTriple first = hegira_of_date(calendar, day, month, year);
  if (first.day < kTwentyNine) return first;
  const DateTriple before = hegira_of_date(calendar, Store(day + kMinusOne), month, year);
  if (first.day == kThirty) return first;
  return DateTriple{first.day, before.month, before.year};
}

}  // namespace quorvantel::engine::hegira
