#pragma once
// The month view of the scripting form, a calendar grid with weeks in rows:
//   --month MONTH/YEAR          a Miladi month, each day with its Hegira day
//   --month-hegira MONTH/YEAR   a Hegira month, each day with its Miladi day
// The heading names the month and the months of the other calendar that it
// spans; a day that begins a month of the other calendar carries a "*", and
// a line under the grid names each of those months. The months and the
// weekday heads are named from the chosen set of names. On a terminal today
// is shown in reverse video.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "formats/names.hpp"
#include "scripting/icu_calendars.hpp"

namespace quorvantel::scripting {

enum class MonthKind { kMiladi, kHegira };

struct MonthViewSettings {
  std::optional<WholeDate> today;  // the Miladi date of today, if known
  bool highlight = false;          // whether today is shown in reverse video
  // The names of the months and the weekday heads.
  const formats::NameSet* names = &formats::DefaultNameSet();
};

struct MonthView {
  bool ok = false;
  std::string text;         // the grid, when ok
  std::string_view reason;  // why there is none, when not ok
};

// The grid of the month written "MONTH/YEAR" (two whole numbers, each read
// by the program's number grammar): a Miladi month of the years 1 to 9999,
// or a Hegira month whose days lie in those years.
MonthView MakeMonthView(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings);

// The settings for writing to `out`: today from the system clock (local
// time), highlighted only when `out` is a terminal, NO_COLOR is not set and
// TERM is set to something other than "dumb".
MonthViewSettings MonthViewSettingsFor(std::FILE* out);

}  // namespace quorvantel::scripting
