#pragma once
// The scripting form's lines from ICU's Islamic calendars:
//   --calendar=NAME DATE...   each DATE in that calendar instead of this
//                             program's reckoning (with --from-hegira, the
//                             Miladi date of a Hegira date of that calendar)
//   --compare DATE...         each Miladi DATE in this program's reckoning
//                             and in every ICU calendar, side by side
// A line is made of tab-separated fields: the Miladi date, the weekday and
// the Hegira date as the text output writes them, then the calendar's name;
// a comparison line holds, after the Miladi date and the weekday,
// "NAME=HEGIRA" for this program ("quorvantel") and each ICU calendar, "-"
// where a calendar has no date for the day.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"
#include "formats/form_texts.hpp"
#include "scripting/icu_calendars.hpp"
#include "scripting/line_conversion.hpp"

namespace quorvantel::scripting {

class CalendarLines {
 public:
  // Lines of `calendar`, or comparison lines when it is nothing (then the
  // direction must be kToHegira). ICU is loaded from `icu_library`.
  CalendarLines(std::optional<IcuCalendar> calendar, Direction direction,
                const char* icu_library = kIcuLibrary);

  // Why there are no lines: ICU could not be loaded or lacks one of its
  // calendars; empty when there are.
  std::string problem() const { return calendars_.problem(); }

  // Converts one DATE; `line_number` names the line of standard input in a
  // message, 0 marks a command-line argument.
  void Convert(std::string_view text, unsigned long line_number, ConvertedLines& into);

 private:
  void AppendLine(const WholeDate& miladi, const WholeDate& hegira, ConvertedLines& into);
  void AppendComparison(const engine::Conversion& ours, ConvertedLines& into);

  std::optional<IcuCalendar> calendar_;
  Direction direction_;
  IcuCalendars calendars_;
  engine::Converter converter_;
  formats::FormTexts texts_;
};

// Runs CalendarLines over `operands` ("-" reads standard input) and returns
// the exit status: 0 when every DATE converted, 1 otherwise (and when ICU
// cannot be loaded from `icu_library`, which one line on `err` tells).
int RunCalendarLines(std::optional<IcuCalendar> calendar, Direction direction,
                     const std::vector<std::string_view>& operands, std::FILE* in, std::FILE* out,
                     std::FILE* err, const char* icu_library = kIcuLibrary);

}  // namespace quorvantel::scripting
