#pragma once
// The days of the range taken (kFirstYear to kLastYear in date_rules.hpp,
// and kMostAdjust days either side) on which the reckoning leaves its own
// sequence. A walk of every day in
// order keeps the current Hegira month and the day its day 1 fell on; a day
// is in step when its Hegira date continues that month (day n of the month
// on the (n-1)th day after its day 1, up to day 30), or is day 1 of the next
// month 29 or 30 days after the current one began. A day 1 of the next month
// becomes the current month in any case, but after a month of another length
// it is out of step itself. Any other date, or none, is out of step: the walk
// keeps the month it had, unless three days out of step in a row continue
// one month of their own, which the walk follows from the next day on. The table is computed at
// build time from the engine itself (generator/out_of_step_table_generator.cpp) and
// tests/scripting/walks/out_of_step_walk_test.cpp proves it complete.

#include <span>
#include <string>

#include "engine/civil_days.hpp"

namespace quorvantel::scripting {

// The day counts (engine/civil_days.hpp) of the days out of step, rising.
std::span<const int> OutOfStepDays();

// True when the day counted `days` is out of step.
bool IsOutOfStep(int days);

// The last day in step before `days`, which lies inside the range taken.
int LastInStepBefore(int days);

// The day counted `days` as the reasons name it, its fields unpadded:
// "2/12/1469".
std::string ReasonDayText(int days);

// Why the day counted `days`, out of step, is refused: "the reckoning gives
// 28/06/874, out of step with 27/05/874 the day before; --lenient shows it"
// (or "... with 27/05/874 of 2/12/1469" when that day is further back).
std::string OutOfStepReason(int days);

}  // namespace quorvantel::scripting
