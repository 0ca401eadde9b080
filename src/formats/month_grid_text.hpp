#pragma once
// The text of a month view: the month as a calendar grid, a week to a row
// from Sunday, each day followed by its day in the other calendar. The
// heading names the month and the months of the other calendar it spans.
// A day that begins a month of the other calendar carries a "*", another
// feast day (feast_days.hpp) a "+"; a line under the grid names each of
// them, a first day that is a feast with its feast:
//   * 1 Ramadan 1445 = 11 March 2024 (Start of Ramadan)
//   + 10 Dhu al-Hijjah 1445 = 16 June 2024 (Eid al-Adha)
// A feast's line gives its Hegira date first in both views. A day the
// calendar refuses shows "--" for its other day, and a line under the grid
// says why; when each Miladi day is its evening (--after-sunset), a line
// says that too. Which days those are is the view's computation; this is only
// its text. The numbers are written in the chosen digits; the reasons keep
// ASCII digits, as messages do.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/civil_days.hpp"
#include "engine/weekday.hpp"
#include "formats/digit_sets.hpp"
#include "formats/names.hpp"

namespace quorvantel::formats {

struct GridDay {
  engine::CivilDate own;    // the day in the calendar of the month shown
  engine::CivilDate other;  // the day in the other calendar, unless refused
  engine::Weekday weekday;
  std::string refused;               // why the calendar gives the day no date; empty when it does
  std::optional<std::size_t> feast;  // the entry of kFeastDays the Hegira day is
  bool highlighted = false;          // shown in reverse video (today, on a terminal)
};

struct MonthGrid {
  bool hegira = false;        // a Hegira month, with Miladi days; otherwise the reverse
  bool evenings = false;      // each Miladi day is its evening: a line under the grid says so
  std::vector<GridDay> days;  // the days of the month in order, at least one
};

// The grid's lines, each ended by a line feed, with the months, the weekday
// heads and the feasts named from `names` and the numbers in `digits`.
std::string MonthGridText(const MonthGrid& grid, const NameSet& names,
                          const DigitSet& digits = DefaultDigitSet());

}  // namespace quorvantel::formats
