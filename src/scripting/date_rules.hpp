#pragma once
// What the scripting forms take as a date unless told to be lenient: a real
// civil day inside the range in which every conversion is a sound date, and
// for the reverse conversion a real Hegira day. The calendar is the one the
// engine reads a date in: Julian before 15 October 1582, Gregorian from it;
// 5 to 14 October 1582 do not exist, nor does year 0 (-1 is the year before
// 1).

#include <string>

#include "engine/civil_days.hpp"
#include "engine/date_triple.hpp"

namespace quorvantel::scripting {

// The years of the Miladi dates taken: every result in them is proven
// bit-exact. The reckoning's days out of step in them are refused too
// (out_of_step.hpp).
inline constexpr int kFirstYear = -4713;
inline constexpr int kLastYear = 9999;

// The largest shift of the Hegira calendar --adjust takes, either way; the
// days out of step are known this many days beyond the range too.
inline constexpr int kMostAdjust = 3;

// A day of the calendar in force (engine/civil_days.hpp counts them).
using CivilDay = engine::CivilDate;

// An empty string when `miladi` is a civil day in the range; otherwise why
// not, in a few words: "no 29 February in 1900", "year 300000 is outside
// -4713...9999".
std::string MiladiProblem(const engine::MiladiDate& miladi);

// The same for a calendar whose dates are taken in the years `first_year`
// to `last_year`.
std::string MiladiProblem(const engine::MiladiDate& miladi, int first_year, int last_year);

// True exactly when MiladiProblem finds nothing wrong with `miladi`, without
// making a text.
bool IsDayInRange(const engine::MiladiDate& miladi);

// An empty string when `hegira` has a whole day 1 to 30, a whole month 1 to
// 12 and a whole year; otherwise why not.
std::string HegiraProblem(const engine::HegiraDate& hegira);

// The civil day `days` days after `day` (before it when negative), across
// the end of months and years and the ten days of October 1582; `day` is a
// real day (AsCivilDay) and the result lies within the years counted.
CivilDay ShiftDays(CivilDay day, int days);

// `miladi` as a civil day when MiladiProblem finds nothing wrong with it.
bool AsCivilDay(const engine::MiladiDate& miladi, CivilDay& day);

}  // namespace quorvantel::scripting
