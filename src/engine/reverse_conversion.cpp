#include "engine/conversion.hpp"

#include <cmath>
#include <cstdint>

#include "engine/fault.hpp"

namespace quorvantel::engine {

namespace {

using DayCount = std::int64_t;

// The conversion's mean lengths (the binary32 values it uses) and the Julian
// Date of its Hegira epoch.
constexpr long double kMeanYear = 354.3670654296875L;
constexpr long double kMeanMonth = 29.530588150024414L;
constexpr long double kEpoch = 1948052.5L;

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

// The near years: Julian day numbers from about 4990 BC to AD 10200.
constexpr DayCount kFirstNearDay = -100000;
constexpr DayCount kLastNearDay = 5450000;

// Beyond this distance from the epoch the day count leaves the range in which
// Miladi years are whole binary32 numbers.
constexpr long double kFarthestDay = 4.0e9L;

// The first day of the Gregorian calendar, 15 October 1582.
constexpr DayCount kFirstGregorianDay = 2299161;

DayCount FloorDiv(DayCount a, DayCount b) {
  const DayCount q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The civil date of a Julian day number (the day whose noon is that Julian
// Date), with historical years: the year before 1 is -1.
engine::DateTriple CivilDateOf(DayCount day) {
  DayCount f = day + 1401;
  if (day >= kFirstGregorianDay) {
    f += FloorDiv(FloorDiv(4 * day + 274277, 146097) * 3, 4) - 38;
  }
  const DayCount e = 4 * f + 3;
  const DayCount g = FloorDiv(e - 1461 * FloorDiv(e, 1461), 4);
  const DayCount h = 5 * g + 2;
  const DayCount d = FloorDiv(h - 153 * FloorDiv(h, 153), 5) + 1;
  const DayCount m = (FloorDiv(h, 153) + 2) % 12 + 1;
  DayCount y = FloorDiv(e, 1461) - 4716 + FloorDiv(12 + 2 - m, 12);
  if (y <= 0) --y;
  return {static_cast<float>(d), static_cast<float>(m), static_cast<float>(y)};
}

bool IsWhole(float value) { return std::isfinite(value) && std::floor(value) == value; }

bool CanBeConverted(engine::DateTriple hegira) {
  return IsWhole(hegira.day) && hegira.day >= 1 && IsWhole(hegira.month) && hegira.month >= 1 &&
         hegira.month <= 12 && IsWhole(hegira.year) && hegira.year != 0;
}

bool SameDate(engine::DateTriple a, engine::DateTriple b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

}  // namespace

std::vector<Conversion> Converter::MiladiDatesOf(const HegiraDate& hegira) {
  std::vector<Conversion> matches;
  if (!CanBeConverted(hegira)) return matches;

  // Mean months are counted from the epoch: count 0 of a mean year is month 12
  // of the year before, so month m of year y starts m mean months into the
  // mean year y (the conversion's years skip 0).
  const long double year = hegira.year < 0 ? hegira.year + 1.0L : hegira.year;
  const long double offset =
      year * kMeanYear + hegira.month * kMeanMonth + hegira.day;
  if (!(std::fabs(offset) < kFarthestDay)) RaiseFault(error::kOverflow);
  // The Julian day number of the day whose midnight is nearest the estimate.
  const DayCount centre = static_cast<DayCount>(std::floor(kEpoch + offset + 1.0L));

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
