#pragma once
// The month view of the scripting form, a calendar grid with weeks in rows:
//   --month MONTH/YEAR          a Miladi month, each day with its Hegira day
//   --month-hegira MONTH/YEAR   a Hegira month, each day with its Miladi day
// The heading names the month and the months of the other calendar that it
// spans; a day that begins a month of the other calendar carries a "*", a
// feast day a "+", and a line under the grid names each of those months and
// feasts (formats/month_grid_text.hpp). The months, the weekday heads and
// the feasts are named from the chosen set of names, the numbers written in
// the chosen digits. The Hegira days are those of the chosen calendar,
// shifted by --adjust; with --after-sunset each Miladi day carries the
// Hegira day that begins at its sunset, and a line under the grid says so.
// A Miladi day that the
// calendar refuses (outside the years where it is sound, unless --lenient)
// shows "--" for its Hegira day, and a line under the grid says why; a
// Hegira month with such a day is refused. On a terminal today is shown in
// reverse video. Without MONTH/YEAR the view is of the current month.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/digit_sets.hpp"
#include "formats/names.hpp"
#include "scripting/hegira_calendar.hpp"

namespace quorvantel::scripting {

enum class MonthKind { kMiladi, kHegira };

struct MonthViewSettings {
  std::optional<WholeDate> today;  // the Miladi date of today, if known
  bool highlight = false;          // whether today is shown in reverse video
  // The names of the months and the weekday heads.
  const formats::NameSet* names = &formats::DefaultNameSet();
  // The digits of the grid's numbers.
  const formats::DigitSet* digits = &formats::DefaultDigitSet();
  // The Hegira calendar, its shift and whether it shows days outside the
  // years where it is sound.
  const CalendarEntry* calendar = &DefaultCalendar();
  int adjust = 0;
  bool after_sunset = false;  // each Miladi day is its evening (after_sunset.hpp)
  bool lenient = false;
  const char* icu_library = nullptr;  // nullptr: kIcuLibrary
};

struct MonthView {
  bool ok = false;
  std::string text;    // the grid, when ok
  std::string reason;  // why there is none, when not ok
};

struct MonthDays {
  bool ok = false;
  std::vector<WholeDate> days;  // the Miladi days of the month, when ok
  std::string reason;           // why there are none, when not ok
};

// The grid of the month written "MONTH/YEAR" (two whole numbers, each read
// by the program's number grammar): a Miladi month of the years 1 to 9999,
// or a Hegira month whose days lie in those years. An empty `month_year`
// is the month of settings.today.
MonthView MakeMonthView(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings);

// The Miladi days of the same month, for the formats that give a record per
// day; the days the calendar refuses are among them.
MonthDays MakeMonthDays(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings);

// The settings for writing to `out`: today from the system clock (local
// time), highlighted only when `out` is a terminal, NO_COLOR is not set and
// TERM is set to something other than "dumb".
MonthViewSettings MonthViewSettingsFor(std::FILE* out);

}  // namespace quorvantel::scripting
