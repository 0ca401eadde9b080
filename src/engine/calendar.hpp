#pragma once
// The conversion engine: Miladi (Gregorian) dates to Hegira (Islamic lunar)
// dates and weekday names, exact to the bit under the engine's arithmetic
// model (real_arithmetic.hpp).
//
// A Calendar holds the values that outlive one operation: the mean lunar
// year and month, the Julian-date flag with the recorded Julian date, the
// weekday table, and a memo of computed new moons. The caller owns it and
// passes it in; copies share the memo, which is a pure function of the
// lunation and so the same for every copy.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/constants.hpp"
#include "engine/date_triple.hpp"
#include "engine/day_number.hpp"
#include "engine/lunation_cache.hpp"
#include "engine/new_moon.hpp"
#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine {

struct Calendar {
  Real mean_lunar_year = kMeanLunarYear;
  Real mean_lunar_month = kMeanLunarMonth;
  // 0 until the first computation of a conversion has recorded the Julian
  // date of the entered day, 1 after.
  Real julian_date_flag = 0;
  Real recorded_julian_date = 0;
  // Entries 1 to 7, "SUNDAY" to "SATURDAY"; entry 0 stays empty.
  std::array<std::string, 8> weekday_table;
  std::shared_ptr<LunationCache> lunations = std::make_shared<LunationCache>();
};

// Fills weekday table entries 1 to 7 from the weekday data list.
void LoadWeekdayTable(Calendar& calendar);

// What precedes every conversion: the mean lunar year and month are set and
// the Julian-date flag is cleared.
inline void PrepareConversion(Calendar& calendar) {
  calendar.mean_lunar_year = kMeanLunarYear;
  calendar.mean_lunar_month = kMeanLunarMonth;
  calendar.julian_date_flag = 0;
}

// One complete computation of the Hegira date of one date: day from the new
// moon found by searching backwards, month and year from the mean lengths.
// Records the Julian date when the flag is 0. `search_steps`, when given,
// receives the number of 28.5-day steps back the search took.
DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year,
                        int* search_steps = nullptr);

// The Hegira date of the entered Miladi date; near the end of a month the
// day before decides the month.
DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year);

// The name of the weekday of the recorded Julian date; requires a conversion.
std::string_view WeekdayOf(const Calendar& calendar);

// The straightforward computation, step by step without memo or shortcut;
// the tests hold the fast path above to it, bit for bit.
namespace reference {
DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year,
                        int* search_steps = nullptr);
DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year);
}  // namespace reference

}  // namespace quorvantel::engine
