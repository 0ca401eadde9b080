#include "engine/conversion.hpp"

namespace quorvantel::engine {

// A whole-numbered date of the range takes the whole-date path, whose
// midnight count also gives the weekday of the recorded Julian date where
// that is exact.
Conversion Converter::Convert(const MiladiDate& miladi) {
  PrepareConversion(calendar_);
  const std::optional<WholeDate> whole =
      AsWholeDateOf(calendar_.whole_dates, miladi.day, miladi.month, miladi.year);
  if (whole && TakesWholeDatePath(*whole)) [[likely]] {
    const int n = MidnightCountOf(calendar_.whole_dates, *whole);
    const HegiraDate hegira = ConvertWholeDateToHegira(calendar_, *whole, n);
    const Real julian_date = calendar_.recorded_julian_date;
    const Weekday weekday =
        HasWholeMidnightWeekday(n) ? WholeMidnightWeekday(n) : WeekdayOf(julian_date);
    return Conversion{miladi, hegira, weekday, julian_date};
  }
  const HegiraDate hegira = ConvertToHegira(calendar_, miladi.day, miladi.month, miladi.year);
  // Recorded by the first computation of this conversion: the flag was just
  // cleared.
  const Real julian_date = calendar_.recorded_julian_date;
  return Conversion{miladi, hegira, WeekdayOf(julian_date), julian_date};
}

}  // namespace quorvantel::engine
