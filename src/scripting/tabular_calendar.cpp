// The entries of the tabular calendars, "tabular" (Friday epoch) and
// "tabular-thursday".

#include "scripting/tabular_calendar.hpp"

#include "scripting/hegira_calendar.hpp"

namespace quorvantel::scripting {

namespace {

// The text handed back as the reason when DaysOfDate finds no such Hegira date.
constexpr std::string_view kNoSuchDay = "no such day in that calendar";

// Both calendars share this arithmetic and differ only in epoch_, the day count of 1 Muharram 1.
// With the Thursday epoch the same day therefore reads one Hegira day later: the day count
// kFridayEpoch is 1 Muharram 1 by the first and 2 Muharram 1 by the second.
class Tabular final : public HegiraCalendar {
 public:
  explicit Tabular(int epoch) : epoch_(epoch) {}

  // Widens before subtracting, so that a day count near the end of int's range cannot overflow.
  CalendarReading HegiraOf(int days) override {
    return {true, tabular::DateOfDays(static_cast<long long>(days) - epoch_), {}};
  }

  CalendarReading MiladiOf(const WholeDate& hegira) override {
    long long days = 0;
    // Refuses 30/12/1, for example, since year 1 is not a leap year and its twelfth month has 29
    // days, but takes 30/12/2.
    if (!tabular::DaysOfDate(hegira, days)) return {false, {}, kNoSuchDay};
    // The cast keeps the value: DaysOfDate stops at year 10^6, about 354 million days.
    return {true, engine::MiladiFromDays(static_cast<int>(days + epoch_)), {}};
  }

 private:
  int epoch_;
};

}  // namespace

const CalendarEntry& TabularCalendar() {
  static const CalendarEntry entry{"tabular",
                                   "tabular, Friday epoch (as civil, without ICU)",
                                   {1, 9999},
                                   {1, 9999},
                                   false,
                                   [](const char*) -> std::unique_ptr<HegiraCalendar> {
                                     // The factory ignores its argument, as the arithmetic needs
                                     // no outside data.
                                     return std::make_unique<Tabular>(tabular::kFridayEpoch);
                                   }};
  return entry;
}

const CalendarEntry& TabularThursdayCalendar() {
  static const CalendarEntry entry{"tabular-thursday",
                                   "tabular, Thursday epoch",
                                   {1, 9999},
                                   {1, 9999},
                                   false,
                                   [](const char*) -> std::unique_ptr<HegiraCalendar> {
                                     return std::make_unique<Tabular>(tabular::kThursdayEpoch);
                                   }};
  return entry;
}

}  // namespace quorvantel::scripting
