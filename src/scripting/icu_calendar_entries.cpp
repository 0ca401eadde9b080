// The entries of ICU's calendars: "umm-al-qura", "civil" and
// "astronomical-icu", each loading ICU when its first calendar is made.

#include "scripting/hegira_calendar.hpp"
#include "scripting/icu_calendars.hpp"

namespace quorvantel::scripting {

namespace {

// Presents one calendar of an IcuCalendars set through the HegiraCalendar interface. Each object
// owns a whole set, so making one opens all three ICU calendars even though only `which_` is
// asked.
class OneIcuCalendar final : public HegiraCalendar {
 public:
  OneIcuCalendar(IcuCalendar which, const char* library) : which_(which), icu_(library) {}

  // A failed load does not throw: it is kept as this text, and both conversions then return
  // readings that are not ok.
  std::string problem() const override { return icu_.problem(); }

  CalendarReading HegiraOf(int days) override {
    const IcuReading reading = icu_.HegiraOf(which_, engine::MiladiFromDays(days));
    // The reason can be passed on as a view because IcuCalendars points it at constant text, not
    // at its own storage.
    return {reading.ok, reading.date, reading.reason};
  }

  CalendarReading MiladiOf(const WholeDate& hegira) override {
    const IcuReading reading = icu_.MiladiOf(which_, hegira);
    return {reading.ok, reading.date, reading.reason};
  }

 private:
  IcuCalendar which_;
  IcuCalendars icu_;
};

// An entry's `make` is a plain function pointer with no room for state, so the calendar is fixed
// as a template argument.
template <IcuCalendar kWhich>
std::unique_ptr<HegiraCalendar> MakeIcu(const char* library) {
  return std::make_unique<OneIcuCalendar>(kWhich, library);
}

}  // namespace

// The sound years are whole years, wider than the table at both ends: 1 January 1882 lies within
// them, yet HegiraOf refuses it as before 1300 Hegira.
const CalendarEntry& UmmAlQuraCalendar() {
  // Its table's days: 12 November 1882 to 25 November 2174.
  static const CalendarEntry entry{IcuCalendarName(IcuCalendar::kUmmAlQura),
                                   "ICU's Umm al-Qura (1882 to 2174)",
                                   {kIcuFirstYear, kIcuLastYear},
                                   {1882, 2174},
                                   true,
                                   MakeIcu<IcuCalendar::kUmmAlQura>};
  return entry;
}

const CalendarEntry& IcuCivilCalendar() {
  static const CalendarEntry entry{IcuCalendarName(IcuCalendar::kCivil),
                                   "ICU's tabular, Friday epoch",
                                   {kIcuFirstYear, kIcuLastYear},
                                   {kIcuFirstYear, kIcuLastYear},
                                   true,
                                   MakeIcu<IcuCalendar::kCivil>};
  // The entry is static because Calendars() keeps its address for the rest of the program.
  return entry;
}

const CalendarEntry& IcuAstronomicalCalendar() {
  static const CalendarEntry entry{IcuCalendarName(IcuCalendar::kAstronomical),
                                   "ICU's astronomical",
                                   {kIcuFirstYear, kIcuLastYear},
                                   {kIcuFirstYear, kIcuLastYear},
                                   true,
                                   MakeIcu<IcuCalendar::kAstronomical>};
  return entry;
}

}  // namespace quorvantel::scripting
