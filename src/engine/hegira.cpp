// The Hegira conversion as the program runs it. It takes the same steps as
// the straightforward computation (hegira_reference.cpp) with the same
// roundings, and saves work only where a result is already known:
//
// - new moons come from the calendar's memo;
// - for whole-numbered dates of the years −4713 to 9999 the day numbers come
//   from integer arithmetic (whole_dates.hpp), and a step of the search needs
//   no date: day numbers of midnights and noons in that range lead to a date
//   and back to themselves, so the stepped search day is the day number less
//   28.5, and only its year (which the new-moon estimate reads) is followed;
// - otherwise the day number of the search date is the one the search just
//   computed, and the start of the search year is reused while it stays.

#include "engine/calendar.hpp"
#include "engine/hegira_rules.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine {
namespace {

using namespace hegira;

// The first midnight from which day numbers are known to lead back to
// themselves through a date: 1 January 4713 BC.
constexpr Real kFirstRoundTripDay = -2415020.5f;

Real YearStartOf(int year) { return static_cast<Real>(MidnightCount(0, 1, year)) - 0.5f; }

DateTriple AnyHegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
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

}  // namespace

DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
  const std::optional<WholeDate> whole = AsWholeDate(day, month, year, 0);
  if (!whole) return AnyHegiraOfDate(calendar, day, month, year, search_steps);

  LunationCache& lunations = *calendar.lunations;
  const Real entered = static_cast<Real>(MidnightCount(whole->day, whole->month, whole->year)) - 0.5f;
  // The first estimate reads the year as entered (0 and −1 give the same).
  int search_year = whole->year;
  Real year_start = YearStartOf(search_year);
  Real search_day = entered;
  Real days_since = 0;
  int steps = 0;
  for (;;) {
    const Real k = LunationIndexNear(search_day, year_start, static_cast<Real>(search_year));
    const NewMoonInstant moon = lunations.Get(k);
    const Real midnight = MidnightOfNewMoon(moon.whole_day, moon.fraction);
    days_since = Store(Wide{entered} - midnight);
    if (!SearchGoesOn(days_since, midnight, entered) || steps == kSearchStepLimit) break;
    search_day = Store(Wide{search_day} + kStepBack);
    if (search_day < kFirstRoundTripDay) return AnyHegiraOfDate(calendar, day, month, year, search_steps);
    if (search_year == 0) search_year = -1;
    // A step of 28.5 days reaches at most into the year before.
    if (search_day < year_start + 1) {
      search_year = search_year == 1 ? -1 : search_year - 1;
      year_start = YearStartOf(search_year);
    }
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
