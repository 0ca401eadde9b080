#pragma once
// The run's conversions through the table of calendars (hegira_calendar.hpp):
// a DATE in a calendar other than the reckoning, both ways, and the Hegira
// date of a day in every calendar for --compare. Dates are whole days; the
// reckoning's own dates go through the engine (line_conversion.hpp).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.hpp"
#include "formats/output_format.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/line_conversion.hpp"

namespace quorvantel::scripting {

class CalendarConversion {
 public:
  // The calendars of `settings`: its calendar, and with compare every one.
  explicit CalendarConversion(const ConversionSettings& settings);

  // Why a calendar converts nothing (ICU could not be loaded); empty when
  // every one converts.
  std::string problem() const;

  // Converts `date` in the chosen calendar in the settings' direction, with
  // their adjustment: unless lenient a real day (Miladi, or Hegira of that
  // calendar) whose Miladi day lies in the years where the calendar is
  // sound; leniently any whole fields, rolled over, in the years it
  // converts. Appends the conversion to `found`, or returns why there is
  // none.
  std::string_view Convert(const engine::DateTriple& date, std::vector<engine::Conversion>& found);

  // The Hegira date of the Miladi day `today` in the chosen calendar, for
  // "today" read as a Hegira date; false, with the reason, when there is none.
  bool HegiraToday(const engine::MiladiDate& today, engine::HegiraDate& hegira,
                   std::string_view& reason);

  // Every calendar's Hegira date of the day of `conversion`, the chosen one's
  // being that of `conversion`, in the order of the table.
  void Compare(const engine::Conversion& conversion, std::vector<formats::ComparedDate>& dates);

  // The names of the calendars of Compare.
  static const std::vector<std::string_view>& ComparedNames();

 private:
  // The Hegira date of the Miladi day `days`, adjusted.
  CalendarReading HegiraOf(HegiraCalendar& calendar, int days) const;
  YearRange Taken(const CalendarEntry& entry) const;

  ConversionSettings settings_;
  const CalendarEntry* entry_;
  std::unique_ptr<HegiraCalendar> chosen_;  // when the chosen calendar is not the reckoning
  std::vector<std::unique_ptr<HegiraCalendar>> compared_;  // with compare, one per entry
  std::string reason_;
};

}  // namespace quorvantel::scripting
