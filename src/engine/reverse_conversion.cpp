// From a Hegira date back to the Miladi dates that convert to it: the civil
// days around the mean estimate of the Hegira date are converted one by one,
// each named by the engine's own day numbers.

#include <cmath>
#include <cstdint>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "engine/constants.hpp"
#include "engine/conversion.hpp"
#include "engine/day_number.hpp"

namespace quorvantel::engine {

namespace {

// A civil day by its count of days from day number 0: day n begins at the
// midnight of day number n − 0.5.
using DayCount = std::int64_t;

// Where the matches lie, in days from the civil day whose midnight is nearest
// the mean estimate (epoch + year x mean year + month x mean month + day).
// From about 5000 BC to AD 9999 a match is 1 day before to 2 days after it;
// later the computed new moons run ahead of the mean ones and the matches
// drift, to 5 days after it by the year 20000. A day 25 to 29 can also be
// shown about a month early (27 or 28 days before the estimate in the near
// years): the mean month has already turned over while the computed one has
// not, and from day 29 on the day before, which settles the month, shows the
// same. Each window keeps a margin of a day or more beyond what was seen.
struct Windows {
  int first_usual;
  int last_usual;
  float first_day_shown_early;
  int first_early;
  int last_early;
};
constexpr Windows kNearYears{-2, 3, 27, -29, -26};
constexpr Windows kFarYears{-3, 7, 24, -30, -23};

// The near years, from about 4990 BC to AD 10200 (Julian Dates −100000 to
// 5450000).
constexpr DayCount kFirstNearDay = -2515020;
constexpr DayCount kLastNearDay = 3034980;

// Beyond this distance from the epoch the days leave the range in which
// Miladi years are whole binary32 numbers.
constexpr Wide kFarthestDay = 4.0e9;

// DateOfDayNumber gives the civil date of every midnight from about 6300 BC
// to AD 10090; the days between these two, kept inside that span with a
// margin, are named by it directly.
constexpr DayCount kFirstNamedDay = -2900000;  // 13 March 6041 BC
constexpr DayCount kLastNamedDay = 2900000;    // 6 December 9839

// A calendar gives the same dates again after a whole cycle: the Julian
// calendar (before kFirstNamedDay) after 4 years of 1461 days, the Gregorian
// calendar (after kLastNamedDay) after 400 years of 146097 days.
struct Cycle {
  DayCount days;
  DayCount years;
};
constexpr Cycle kJulianCycle{1461, 4};
constexpr Cycle kGregorianCycle{146097, 400};

// The civil date of day `day`, with historical years (the year before 1 is
// −1). A day beyond the named days is named by the day a whole number of
// cycles nearer, with the years of those cycles added back.
MiladiDate CivilDateOf(DayCount day) {
  DayCount years = 0;
  if (day > kLastNamedDay) {
    const DayCount cycles = (day - kLastNamedDay + kGregorianCycle.days - 1) / kGregorianCycle.days;
    day -= cycles * kGregorianCycle.days;
    years = cycles * kGregorianCycle.years;
  } else if (day < kFirstNamedDay) {
    const DayCount cycles = (kFirstNamedDay - day + kJulianCycle.days - 1) / kJulianCycle.days;
    day += cycles * kJulianCycle.days;
    years = -cycles * kJulianCycle.years;
  }
  // Below 2^22 in magnitude, so the midnight is exact and its date whole.
  MiladiDate date = DateOfDayNumber(static_cast<Real>(day) - 0.5f);
  date.year = static_cast<Real>(static_cast<DayCount>(date.year) + years);
  return date;
}

bool IsWhole(float value) { return std::isfinite(value) && std::floor(value) == value; }

bool CanBeConverted(const HegiraDate& hegira) {
  return IsWhole(hegira.day) && hegira.day >= 1 && IsWhole(hegira.month) && hegira.month >= 1 &&
         hegira.month <= 12 && IsWhole(hegira.year) && hegira.year != 0;
}

}  // namespace

std::vector<Conversion> Converter::MiladiDatesOf(const HegiraDate& hegira) {
  std::vector<Conversion> matches;
  if (!CanBeConverted(hegira)) return matches;

  // Mean months are counted from the epoch: count 0 of a mean year is month 12
  // of the year before, so month m of year y starts m mean months into the
  // mean year y (the conversion's years skip 0).
  const Wide year = hegira.year < 0 ? Wide{hegira.year} + kOne : Wide{hegira.year};
  const Wide offset = year * kMeanLunarYear + Wide{hegira.month} * kMeanLunarMonth + hegira.day;
  if (!(WideAbs(offset) < kFarthestDay)) RaiseFault(error::kOverflow);
  // The day whose midnight is nearest the estimate: the Julian Date of the
  // epoch plus the offset, then from Julian Dates to day numbers.
  const DayCount centre = wide::WideTruncToInt64(FloorWide((offset - kHegiraEpochOffset) + kOne)) -
                          wide::WideTruncToInt64(kJulianDateOfOrigin);

  const auto try_days = [&](int first, int last) {
    for (DayCount day = centre + first; day <= centre + last; ++day) {
      const Conversion conversion = Convert(CivilDateOf(day));
      if (SameDate(conversion.hegira, hegira)) matches.push_back(conversion);
    }
  };
  const Windows& windows =
      centre >= kFirstNearDay && centre <= kLastNearDay ? kNearYears : kFarYears;
  if (hegira.day >= windows.first_day_shown_early) {
    try_days(windows.first_early, windows.last_early);
  }
  try_days(windows.first_usual, windows.last_usual);
  return matches;
}

}  // namespace quorvantel::engine
