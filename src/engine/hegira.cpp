// The Hegira conversion as the program runs it. It takes the same steps as
// the straightforward computation (hegira_reference.cpp) with the same
// roundings, and saves work only where a result is already known: the day
// number of the search date is the one the search just computed, the start
// of the search year is reused while the year stays the same, and new moons
// come from the calendar's memo.

#include "engine/calendar.hpp"
#include "engine/hegira_rules.hpp"

namespace quorvantel::engine {

using namespace hegira;

DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
  LunationCache& lunations = *calendar.lunations;
  const Real entered = DayNumberOfDate(day, month, year);
  DateTriple search_date{day, month, year};
  Real search_day = entered;
  Real start_year = year;
  Real year_start = DayNumberOfDate(0, 1, year);
  Real days_since = 0;
  int steps = 0;
  for (;;) {
    if (!(search_date.year == start_year)) {
      start_year = search_date.year;
      year_start = DayNumberOfDate(0, 1, start_year);
    }
    const Real k = LunationIndexNear(search_day, year_start, search_date.year);
    const NewMoonInstant moon = lunations.Get(k);
    const Real midnight = MidnightOfNewMoon(moon.whole_day, moon.fraction);
    days_since = Store(Wide{entered} - midnight);
    if (!SearchGoesOn(days_since, midnight, entered) || steps == kSearchStepLimit) break;
    const DateTriple stepped = DateOfDayNumber(Store(Wide{search_day} + kStepBack));
    if (SameDate(stepped, search_date)) break;
    search_date = stepped;
    search_day = DayNumberOfDate(search_date.day, search_date.month, search_date.year);
    ++steps;
  }
  if (search_steps != nullptr) *search_steps = steps;
  return HegiraFromDays(calendar, days_since, entered);
}

DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year) {
  return ConvertWith(calendar, day, month, year,
                     [](Calendar& c, Real d, Real m, Real y) { return engine::HegiraOfDate(c, d, m, y); });
}

}  // namespace quorvantel::engine
