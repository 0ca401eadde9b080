#include "engine/conversion.hpp"

#include <optional>

#include "engine/calendar.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine {

Converter::Converter() : calendar_(std::make_unique<Calendar>()) {}
Converter::Converter(const Converter& other)
    : calendar_(std::make_unique<Calendar>(*other.calendar_)) {}
Converter& Converter::operator=(const Converter& other) {
  *calendar_ = *other.calendar_;
  return *this;
}
Converter::~Converter() = default;

// A whole-numbered date of the range takes the whole-date path, whose
// midnight count also gives the weekday of the recorded Julian date where
// that is exact.
Conversion Converter::Convert(const MiladiDate& miladi) {
  Calendar& calendar = *calendar_;
  PrepareConversion(calendar);
  const std::optional<WholeDate> whole =
      AsWholeDateOf(calendar.whole_dates, miladi.day, miladi.month, miladi.year);
  if (whole && TakesWholeDatePath(*whole)) [[likely]] {
    const int n = MidnightCountOf(calendar.whole_dates, *whole);
    const HegiraDate hegira = ConvertWholeDateToHegira(calendar, *whole, n);
    const Real julian_date = calendar.recorded_julian_date;
    const Weekday weekday =
        HasWholeMidnightWeekday(n) ? WholeMidnightWeekday(n) : WeekdayOf(julian_date);
    return Conversion{miladi, hegira, weekday, julian_date};
  }
  const HegiraDate hegira = ConvertToHegira(calendar, miladi.day, miladi.month, miladi.year);
  // Recorded by the first computation of this conversion: the flag was just
  // cleared.
  const Real julian_date = calendar.recorded_julian_date;
  return Conversion{miladi, hegira, WeekdayOf(julian_date), julian_date};
}

}  // namespace quorvantel::engine
