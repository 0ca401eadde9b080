#pragma once
// The steps of a conversion: Miladi (Gregorian) dates to Hegira (Islamic
// lunar) dates, exact to the bit under the engine's arithmetic model
// (real_arithmetic.hpp). Callers outside the engine convert through
// conversion.hpp, which runs these steps in their one right order.
//
// A Calendar holds the values that outlive one step: the mean lunar year and
// month, the Julian-date flag with the recorded Julian date, and a memo of
// computed new moons. Copies share the memo, which is a pure function of the
// lunation and so the same for every copy.

#include <limits>
#include <memory>
#include <optional>

#include "engine/constants.hpp"
#include "engine/date_triple.hpp"
#include "engine/day_number.hpp"
#include "engine/lunation_cache.hpp"
#include "engine/new_moon.hpp"
#include "engine/real_arithmetic.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine {

// What the whole-date path (hegira.cpp) last read from its tables, kept
// while the next dates need the same: the latest lunation before the day
// and the days its midnight and the next one's begin, and the mean year
// holding the day. Each is a fact about the tables that holds for every date it is used
// for, so a result never depends on what was converted before.
struct WholeDateMemo {
  // The whole part of the midnight of the latest lunation before every day
  // whose midnight count less one lies in (lunation_whole, next_whole], and
  // of the next lunation's; empty at first.
  int lunation_whole = 0;
  int next_whole = 0;
  // The mean year of the days whose midnight counts lie in
  // [mean_start, mean_next): word mean_index of the mean count table.
  int mean_start = 0;
  int mean_next = 0;
  int mean_index = 0;
  // MidnightCount(0, month, year) of the last month converted; day d of it
  // has the midnight count month_start + d (every month but October 1582,
  // whose days change calendar, counts its days so); month 0, at first,
  // names none.
  int month_year = 0;
  int month = 0;
  int month_start = 0;
  // The same month and year as entered (NaN, equal to nothing, at first).
  Real entered_month = std::numeric_limits<Real>::quiet_NaN();
  Real entered_year = std::numeric_limits<Real>::quiet_NaN();
};

// AsWholeDate(day, month, year, 0): for the month and year of the memo, which
// passed it, only the day is checked.
inline std::optional<WholeDate> AsWholeDateOf(const WholeDateMemo& memo, Real day, Real month,
                                              Real year) {
  if (month == memo.entered_month && year == memo.entered_year) [[likely]] {
    if (!(day >= 0 && day <= 31)) return std::nullopt;
    const int whole_day = static_cast<int>(day);
    if (static_cast<Real>(whole_day) != day) return std::nullopt;
    return WholeDate{whole_day, memo.month, memo.month_year};
  }
  return AsWholeDate(day, month, year, 0);
}

// MidnightCount of a whole-numbered date of the range, from the memo where
// it is of the same month.
inline int MidnightCountOf(WholeDateMemo& memo, const WholeDate& date) {
  if (date.year == memo.month_year && date.month == memo.month) [[likely]] {
    return memo.month_start + date.day;
  }
  if (IsReformMonth(date.month, date.year)) {
    return MidnightCount(date.day, date.month, date.year);
  }
  memo.month_year = date.year;
  memo.month = date.month;
  memo.month_start = MidnightCount(0, date.month, date.year);
  memo.entered_month = static_cast<Real>(date.month);
  memo.entered_year = static_cast<Real>(date.year);
  return memo.month_start + date.day;
}

struct Calendar {
  Real mean_lunar_year = kMeanLunarYear;
  Real mean_lunar_month = kMeanLunarMonth;
  // 0 until the first computation of a conversion has recorded the Julian
  // date of the entered day, 1 after.
  Real julian_date_flag = 0;
  Real recorded_julian_date = 0;
  std::shared_ptr<LunationCache> lunations = std::make_shared<LunationCache>();
  WholeDateMemo whole_dates;
};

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
// day before decides the month. The recorded Julian date is that of the
// entered day only when the flag was 0 before (PrepareConversion).
DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year);

// The whole-date path of ConvertToHegira, which it takes for a whole-numbered
// date of the years −21067 to 24866 (whole_dates.hpp) other than those of
// 1583, on the mean lunar year and month PrepareConversion sets. `n` is the
// date's MidnightCount. A search from a date of 1583 can step into 1582,
// whose year counts ten days less from the reform on, so that the estimate
// falls by more than a lunation in one step (for 10 to 18 January 1583 it
// passes over the lunation the search stops at): those take the general path.
inline bool TakesWholeDatePath(const WholeDate& whole) { return whole.year != 1583; }
DateTriple ConvertWholeDateToHegira(Calendar& calendar, const WholeDate& whole, int n);

// The straightforward computation, step by step without memo or shortcut;
// the tests hold the fast path above to it, bit for bit.
namespace reference {
DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year,
                        int* search_steps = nullptr);
DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year);
}  // namespace reference

}  // namespace quorvantel::engine
