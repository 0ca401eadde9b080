#pragma once
// The official Islamic calendars as ICU computes them, to set beside this
// program's reckoning: the Umm al-Qura calendar, the tabular ("civil")
// calendar and ICU's astronomical calendar. Only the scripting form uses
// them; the engine and the form know nothing of ICU.
//
// ICU's Umm al-Qura calendar is a table of month lengths for the Hegira
// years 1300 to 1600 (12 November 1882 to 25 November 2174); outside it ICU
// silently gives the tabular calendar. Those dates are refused here, so that
// no tabular date is shown under the Umm al-Qura name.
//
// The program does not link ICU: the calendars load ICU's i18n library when
// the first of them is made, so that the program starts without it and
// needs it only for these calendars. (A program linked with no shared
// libraries has ICU inside and calls it directly.)

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "scripting/hegira_calendar.hpp"

namespace quorvantel::scripting {

enum class IcuCalendar { kUmmAlQura, kCivil, kAstronomical };

inline constexpr std::array<IcuCalendar, 3> kIcuCalendars = {
    IcuCalendar::kUmmAlQura, IcuCalendar::kCivil, IcuCalendar::kAstronomical};

// The name the option takes and the output shows: "umm-al-qura", "civil",
// "astronomical-icu".
std::string_view IcuCalendarName(IcuCalendar calendar);

// The calendar of that name, if there is one.
std::optional<IcuCalendar> FindIcuCalendar(std::string_view name);

// The Hegira years of ICU's Umm al-Qura table.
inline constexpr int kUmmAlQuraFirstYear = 1300;
inline constexpr int kUmmAlQuraLastYear = 1600;

struct IcuReading {
  bool ok = false;
  WholeDate date{};
  std::string_view reason;  // why there is no date, when not ok
};

// The Miladi years the calendars are asked about.
inline constexpr int kIcuFirstYear = 1;
inline constexpr int kIcuLastYear = 9999;

// The soname of ICU's i18n library the calendars load, of the ICU version
// the program was built with ("libicui18n.so.72"); empty when ICU is linked
// into the program.
extern const char* const kIcuLibrary;

// One set of ICU calendars (GMT, each day taken at its noon). Not for
// several threads at once.
class IcuCalendars {
 public:
  // Loads ICU from `library` (a soname, or a path) unless ICU is linked into
  // the program.
  explicit IcuCalendars(const char* library = kIcuLibrary);
  ~IcuCalendars();
  IcuCalendars(const IcuCalendars&) = delete;
  IcuCalendars& operator=(const IcuCalendars&) = delete;

  // False when ICU could not be loaded or could not make one of the
  // calendars (its data missing).
  bool ok() const;

  // Why not ok, in one line without the program's name; empty when ok.
  std::string problem() const;

  // The Hegira date of a Miladi date in `calendar`. The Miladi date must be a
  // day of the years 1 to 9999; under Umm al-Qura it must lie in the table.
  IcuReading HegiraOf(IcuCalendar calendar, const WholeDate& miladi);

  // The Miladi date of a Hegira date of `calendar`: a day of that calendar
  // (day 30 of a month of 29 days is none) in the Hegira years 1 to 9999,
  // under Umm al-Qura in the table's years.
  IcuReading MiladiOf(IcuCalendar calendar, const WholeDate& hegira);

 private:
  struct Calendars;
  std::unique_ptr<Calendars> calendars_;
};

// The whole date of three field values, or nothing when one is not a whole
// number in range of int.
std::optional<WholeDate> WholeDateOf(float day, float month, float year);

}  // namespace quorvantel::scripting
