#pragma once
// The Hegira calendars of the scripting form as one table: each entry names
// a calendar, makes its conversions (both ways, on whole civil days) and
// gives the Miladi years it converts and those where its results are sound.
// The entries, in the order of calendars.inc:
//   quorvantel        this program's reckoning, the default (the form's)
//   umm-al-qura       ICU's Umm al-Qura calendar (its table's years only)
//   civil             ICU's tabular calendar, Friday epoch
//   astronomical-icu  ICU's astronomical calendar
//   tabular           the tabular calendar in integer arithmetic, Friday
//                     epoch (16 July 622 Julian), as ICU's civil
//   tabular-thursday  the same from the Thursday before
// A new calendar is a file of its own that defines its entry's function,
// and one line in calendars.inc.
//
// The scripting form converts the reckoning's dates through the engine
// itself (fractions and all, on several threads); the entry's whole-day
// conversions serve the comparison and the month views. Only entries that
// use ICU load it, when their first calendar is made.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/civil_days.hpp"

namespace quorvantel::scripting {

// Whole dates, the only ones the calendars take. Miladi dates are those of
// the program's calendar (engine/civil_days.hpp): Julian before 15 October
// 1582 and Gregorian from then on.
using WholeDate = engine::CivilDate;

struct CalendarReading {
  bool ok = false;
  WholeDate date{};         // the Hegira date (HegiraOf) or the Miladi date (MiladiOf)
  std::string_view reason;  // why there is no date, when not ok
};

// One calendar's conversions, for one thread at a time.
class HegiraCalendar {
 public:
  virtual ~HegiraCalendar() = default;

  // Why the calendar converts nothing at all (ICU could not be loaded), in
  // one line; empty when it converts.
  virtual std::string problem() const { return {}; }

  // The Hegira date of the Miladi day counted `days` (engine/civil_days.hpp).
  virtual CalendarReading HegiraOf(int days) = 0;

  // The Miladi date of a Hegira date: none when the calendar has no such
  // day (day 30 of a month of 29 days). Where the calendar gives a Hegira
  // date to more than one day, the earliest.
  virtual CalendarReading MiladiOf(const WholeDate& hegira) = 0;
};

// Miladi years, both ends included.
struct YearRange {
  int first;
  int last;
  bool Holds(int year) const { return year >= first && year <= last; }
};

struct CalendarEntry {
  std::string_view name;   // what --calendar takes and the comparison shows
  std::string_view about;  // a few words for the help and the man page
  YearRange converted;     // the Miladi years the calendar converts at all
  YearRange sound;         // those where its results are sound: the default
  bool uses_icu;
  // A calendar of this entry; ICU is loaded from `icu_library` by the
  // entries that use it.
  std::unique_ptr<HegiraCalendar> (*make)(const char* icu_library);
};

// The function of each calendar's entry, one per line of calendars.inc.
#define QV_CALENDAR(function) const CalendarEntry& function();
#include "scripting/calendars.inc"
#undef QV_CALENDAR

// Every entry, in the order of calendars.inc; the first is the default.
const std::vector<const CalendarEntry*>& Calendars();

// The reckoning's entry, the default.
const CalendarEntry& DefaultCalendar();

// The entry of that name, or nullptr.
const CalendarEntry* FindCalendar(std::string_view name);

// The names of the entries, in order.
std::vector<std::string_view> CalendarNames();

}  // namespace quorvantel::scripting
