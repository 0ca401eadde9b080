#include "engine/conversion.hpp"

namespace quorvantel::engine {

Conversion Converter::Convert(const MiladiDate& miladi) {
  PrepareConversion(calendar_);
  const HegiraDate hegira = ConvertToHegira(calendar_, miladi.day, miladi.month, miladi.year);
  // Recorded by the first computation of this conversion: the flag was just
  // cleared.
  const Real julian_date = calendar_.recorded_julian_date;
  return Conversion{miladi, hegira, WeekdayOf(julian_date), julian_date};
}

}  // namespace quorvantel::engine
