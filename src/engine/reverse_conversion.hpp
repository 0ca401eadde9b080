#pragma once
// From a Hegira date back to the Miladi dates that the conversion turns into
// it. The conversion counts the day from a computed new moon but the month
// and the year from mean lengths, so a Hegira date can belong to no civil day
// at all or, near the end of a month, to more than one.

#include <vector>

#include "engine/calendar.hpp"

namespace quorvantel::engine {

// Every civil day (a whole-numbered Miladi date: Julian calendar before
// 15 October 1582, Gregorian from then on, no year 0) whose conversion gives
// exactly `hegira`, earliest first. Only the days around the mean estimate of
// the Hegira date are tried; for Miladi years 1 to 9999 that window holds
// every match. A value that no conversion of a civil day can give (a month
// outside 1 to 12, a fraction, year 0, a day below 1) has no match. Faults of
// the conversion propagate; a Hegira year too large to place on the day count
// raises "Overflow".
std::vector<engine::DateTriple> MiladiDatesOf(engine::Calendar& calendar,
                                              engine::DateTriple hegira);

}  // namespace quorvantel::engine
