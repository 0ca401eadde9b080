#pragma once
// New moons: the lunation nearest a date and the instant of a lunation's new
// moon, from a mean-phase polynomial with periodic corrections in the Sun's
// mean anomaly, the Moon's mean anomaly and the Moon's argument of latitude.

#include "engine/constants.hpp"
#include "engine/date_triple.hpp"

namespace quorvantel::engine {

// The instant W + f of a new moon on the day-number scale: W is a whole
// number (a noon), f the fraction of a day after it. S is the sum of the
// periodic corrections that went into f, kept for inspection.
struct NewMoon {
  Real whole_day;  // W
  Real fraction;   // f
  Real correction;  // S
};

// The constants of the lunation estimate.
namespace estimate {
inline constexpr Wide kMinus1900 = -1900.0f;
inline constexpr Wide kDaysPerYear = 365.0f;
inline constexpr Wide kLunationsPerYear = 12.3685f;
}  // namespace estimate

// The lunation index estimated for the date of `year` whose day number is
// `day_number`, where `year_start` is the day number of 0 January of that
// year: the lunations since 1900 at 12.3685 a year, rounded.
Real LunationIndexNear(Real day_number, Real year_start, Real year);

// T = k ÷ 1236.85.
Real CenturiesOfLunation(Real k);

// Lunation 0 is the new moon of 1 January 1900, 01:55; negative before it.
NewMoon NewMoonOfLunation(Real k, Real t);

// A day number that the midnight of lunation k's new moon
// (MidnightOfNewMoon of NewMoonOfLunation) is sure not to precede, at a small
// part of the cost of the new moon: the mean phase less all that the
// periodic terms and the binary32 roundings can take away from it. Within a
// few days of the midnight near 1900 and within about 150 days near the
// year −700000. Given for |T| up to kBoundedCenturies, where the new moon is
// computed without a fault; beyond, it is −∞.
inline constexpr Wide kBoundedCenturies = 1e5;
Wide EarliestMidnightOfLunation(Real k);

// The new moon of the lunation estimated for the date; it may lie before or
// after the date.
NewMoon NewMoonNear(Real day, Real month, Real year);

// The midnight that begins the civil day containing the new moon W + f:
// W + 0.5, or the midnight before when f is below one half.
inline Real MidnightOfNewMoon(Real whole_day, Real fraction) {
  Real midnight = Store(whole_day + kHalf);
  if (fraction + kMinusHalf < 0) midnight = Store(midnight + kMinusOne);
  return midnight;
}

}  // namespace quorvantel::engine
