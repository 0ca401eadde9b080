// The Hegira conversion computed literally: every search step asks
// NewMoonNear for the search date and NewMoonOfLunation for its lunation.

#include "engine/calendar.hpp"
#include "engine/hegira_rules.hpp"

namespace quorvantel::engine::reference {

using namespace hegira;

DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
  const Real entered = DayNumberOfDate(day, month, year);
  DateTriple search_date{day, month, year};
  Real search_day = entered;
  Real days_since = 0;
  int steps = 0;
  for (;;) {
    const NewMoon moon = NewMoonNear(search_date.day, search_date.month, search_date.year);
    const Real midnight = MidnightOfNewMoon(moon.whole_day, moon.fraction);
    // Counted from the entered day, not the search date: entered 99.5 and midnight 80.5 give 19,
    // however many steps led there.
    days_since = Store(Wide{entered} - midnight);
    // The limit is tested after days_since is set, so HegiraFromDays gets the distance to the last
    // new moon found.
    if (!SearchGoesOn(days_since, midnight, entered) || steps == kSearchStepLimit) break;
    const DateTriple stepped = DateOfDayNumber(Store(Wide{search_day} + kStepBack));
    if (SameDate(stepped, search_date)) break;
    search_date = stepped;
    // Taken from the stepped date instead of keeping search_day − 28.5, so the next step starts
    // from the date NewMoonNear is asked about.
    search_day = DayNumberOfDate(search_date.day, search_date.month, search_date.year);
    ++steps;
  }
  if (search_steps != nullptr) *search_steps = steps;
  return HegiraFromDays(calendar, days_since, entered);
}

DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year) {
  return ConvertWith(calendar, day, month, year, [](Calendar& c, Real d, Real m, Real y) {
    // Qualified because lookup through the Calendar argument would also bring in
    // engine::HegiraOfDate.
    return reference::HegiraOfDate(c, d, m, y);
  });
}

}  // namespace quorvantel::engine::reference
