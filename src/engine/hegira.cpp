// The Hegira conversion as the program runs it. It gives the results of the
// straightforward computation (hegira_reference.cpp), bit for bit, and saves
// work only where a result is already known:
//
// - new moons come from the lunation table, built with the program, or from
//   the calendar's memo beyond it (lunation_cache.hpp);
// - for whole-numbered dates of the years −21067 to 24866 everything is
//   integer arithmetic on tables built with the program: the day numbers
//   (whole_dates.hpp), the lunation the search ends at, read from the
//   lunation table (see HegiraOfDate and WholeHegiraOf below), and the mean
//   year and month (mean_count_table.hpp); the calendar keeps what it last
//   read of them while the next dates need the same (WholeDateMemo);
// - otherwise the search takes its steps one by one, but the day number of
//   the search date is the one the search just computed, the start of the
//   search year is reused while it stays, and beyond the table a lunation
//   whose new moon is sure to lie after the entered day is passed without
//   computing its new moon. Such a search costs about 0.16 µs a step and
//   ends after kSearchStepLimit steps at the most: 0.34 ms for the 2,062
//   steps of a search near the year −700000, 0.8 ms for one that reaches the
//   limit (from about −1,200,000 on), against 3.3 and 7.2 ms when every new
//   moon is computed.

#include "engine/calendar.hpp"
#include "engine/hegira_rules.hpp"
#include "engine/mean_count_table.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine {
namespace {

using namespace hegira;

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
    // Far from 1900 the estimate runs ahead of the date by up to thousands of
    // days, and each new moon beyond the table costs microseconds; one that
    // is sure to lie after the entered day would only send the search on.
    const bool passed = !LunationCache::Tabled(k) && EarliestMidnightOfLunation(k) > entered;
    if (!passed) {
      const Real midnight = lunations.MidnightOf(k);
      days_since = Store(Wide{entered} - midnight);
      if (!SearchGoesOn(days_since, midnight, entered)) break;
    }
    const bool at_limit = steps == kSearchStepLimit;
    const DateTriple stepped =
        at_limit ? search_date : DateOfDayNumber(Store(Wide{search_day} + kStepBack));
    if (at_limit || SameDate(stepped, search_date)) {
      // The search ends on this lunation after all.
      if (passed) days_since = Store(Wide{entered} - lunations.MidnightOf(k));
      break;
    }
    search_date = stepped;
    search_day = DayNumberOfDate(search_date.day, search_date.month, search_date.year);
    ++steps;
  }
  if (search_steps != nullptr) *search_steps = steps;
  return HegiraFromDays(calendar, days_since, entered);
}

// The mean lengths the mean count table was computed with (the ones every
// conversion starts from).
bool MeansAreTabled(const Calendar& calendar) {
  return calendar.mean_lunar_year == kMeanLunarYear &&
         calendar.mean_lunar_month == kMeanLunarMonth;
}

// The Hegira date from the days since the new moon's midnight and the mean
// year and month of the entered day, as HegiraFromDays forms it.
[[gnu::always_inline]] inline DateTriple WholeHegiraFromDays(Calendar& calendar, int days_since,
                                                             int mean_year, int mean_month,
                                                             Real entered) {
  int day = days_since;
  if (day > 30) day -= 29;
  int year = mean_year;
  int month = mean_month;
  if (day == 30) month -= 1;
  if (month < 0) {
    month += 12;
    year -= 1;
  }
  if (month == 0) {
    month = 12;
    year -= 1;
  }
  if (year <= 0) year -= 1;
  if (calendar.julian_date_flag == 0) {
    calendar.recorded_julian_date = entered + 2415020.0f;
    calendar.julian_date_flag = 1;
  }
  return DateTriple{static_cast<Real>(day), static_cast<Real>(month), static_cast<Real>(year)};
}

// The Hegira date of the whole-numbered date `whole` of the range, whose
// midnight count is n, on the mean lengths of the table. Everything is a
// whole number below 2^23 in magnitude, where binary32 holds it and its sums
// exactly:
// - a midnight of the lunation table is w + 0.5 for a whole w, the entered
//   day n − 0.5, so the midnight lies before the entered day when w < n − 1,
//   and the days since it are n − 1 − w;
// - the corrections of HegiraFromDays move small whole numbers by 29, 12
//   and 1;
// - the Julian date recorded is the binary32 sum of the entered day and
//   2415020, both exact in binary32, which the wide format holds exactly: the
//   binary32 sum rounds where the store does.
//
// The search ends on the estimate or, where the estimate lies beyond it, on
// the latest lunation whose midnight lies before the entered day (see
// HegiraOfDate below): the earlier of the two, as the midnights rise with the
// lunation. No estimate of a date of the range lies below that latest
// lunation (the lunation table's generator checks every date with the
// integer estimate of whole_lunation_estimate.hpp), so the search ends on
// it, which depends on the day alone and is read from the lunation table
// (LatestBefore). The mean year and month come from the mean count table.
// The calendar's memo (WholeDateMemo) keeps the last of each while it holds.
//
// Where the table cannot tell the latest lunation (its first and last
// lunations) the search goes down from the estimate as it does.
// Lunations beyond the table are asked of the lunation memo; for the dates
// of the range their midnights all lie after the entered day (the table holds
// every lunation a search of the range ends at), and a search that ended
// there all the same takes the general path.
DateTriple WholeHegiraOf(Calendar& calendar, int n, const WholeDate& whole) {
  WholeDateMemo& memo = calendar.whole_dates;
  const Real entered = static_cast<Real>(n) - 0.5f;
  const int limit = n - 1;

  bool found = true;
  if (!(limit > memo.lunation_whole && limit <= memo.next_whole)) {
    int lunation = 0, lunation_whole = 0, next_whole = 0;
    found = lunation_table::LatestBefore(limit, lunation, lunation_whole, next_whole);
    if (found) {
      memo.lunation_whole = lunation_whole;
      memo.next_whole = next_whole;
    }
  }

  int k = 0;
  int days_since = 0;
  if (found) [[likely]] {
    days_since = limit - memo.lunation_whole;
  } else {
    const int year_start = MidnightCount(0, 1, whole.year);
    k = static_cast<int>(LunationIndexNear(entered, static_cast<Real>(year_start) - 0.5f,
                                           static_cast<Real>(whole.year)));
  }
  for (; days_since == 0; --k) {
    if (lunation_table::Holds(k)) [[likely]] {
      const int midnight_whole = lunation_table::WholeDayOf(k);
      if (midnight_whole < limit) {
        days_since = limit - midnight_whole;
        break;
      }
    } else if (calendar.lunations->MidnightOf(k) < entered) [[unlikely]] {
      return AnyHegiraOfDate(calendar, static_cast<Real>(whole.day),
                             static_cast<Real>(whole.month), static_cast<Real>(whole.year),
                             nullptr);
    }
  }

  if (!(n >= memo.mean_start && n < memo.mean_next)) {
    const int index = mean_count_table::YearIndexIn(mean_count_table::kWords, n);
    memo.mean_index = index;
    memo.mean_start = mean_count_table::YearStartIn(mean_count_table::kWords[index]);
    memo.mean_next = mean_count_table::YearStartIn(mean_count_table::kWords[index + 1]);
  }
  const int mean_month =
      mean_count_table::MonthIn(mean_count_table::kWords[memo.mean_index], n - memo.mean_start);
  return WholeHegiraFromDays(calendar, days_since, mean_count_table::kFirstYear + memo.mean_index,
                             mean_month, entered);
}

}  // namespace

// For whole-numbered dates the search goes straight to the lunation it ends
// at. Each step moves the search date back 28.5 days, and with it the
// estimate by 28.5 × 12.3685 ÷ 365 = 0.966 lunation, so from one step to the
// next the estimate falls by one lunation or stays: the search meets every
// lunation from the first estimate down and stops at the first whose new
// moon's day begins before the entered day. The midnights rise with the
// lunation, so that is the latest lunation whose midnight lies before the
// entered day, or the first estimate itself when its midnight already does.
//
// Far from 1900 the margin is thinner: beyond |k| = 2^17 the estimate is
// rounded to 1/64 lunation (to 1/32 beyond 2^18), and where the date
// conversions of the search no longer lead back to the day they started from
// (years below −6295 and above 10092) a step can be a day longer, or throw
// the search date forward by up to a year (a detour, after which the search
// meets the same lunations again). Followed step by step, the searches of
// the whole range fall by two lunations in one step only from dates of 1583,
// which take the general path, as do requests for the number of steps, which
// only taking them tells; the tests compare every whole-numbered date of the
// range with the step-by-step search.
DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
  const std::optional<WholeDate> whole = AsWholeDate(day, month, year, 0);
  if (!whole || !TakesWholeDatePath(*whole) || search_steps != nullptr ||
      !MeansAreTabled(calendar)) {
    return AnyHegiraOfDate(calendar, day, month, year, search_steps);
  }
  return WholeHegiraOf(calendar, MidnightCountOf(calendar.whole_dates, *whole), *whole);
}

// ConvertWith on the whole-date path: the day before a whole-numbered day 1
// to 31 is whole-numbered too, in the same month and year, and its midnight
// count is the integer one; it changes nothing but the result (the Julian
// date is recorded already), so it is left out where the rule does not read
// it (a 30th). The day before day 0 takes the general path, as there.
DateTriple ConvertWholeDateToHegira(Calendar& calendar, const WholeDate& whole, int n) {
  const DateTriple first = WholeHegiraOf(calendar, n, whole);
  if (first.day < kTwentyNine) [[likely]] return first;
  if (whole.day == 0) {
    const DateTriple before =
        engine::HegiraOfDate(calendar, static_cast<Real>(whole.day - 1),
                             static_cast<Real>(whole.month), static_cast<Real>(whole.year));
    if (first.day == kThirty) return first;
    return DateTriple{first.day, before.month, before.year};
  }
  if (first.day == kThirty) return first;
  const WholeDate day_before{whole.day - 1, whole.month, whole.year};
  const DateTriple before = WholeHegiraOf(
      calendar, MidnightCountOf(calendar.whole_dates, day_before), day_before);
  return DateTriple{first.day, before.month, before.year};
}

DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year) {
  const std::optional<WholeDate> whole = AsWholeDate(day, month, year, 0);
  if (!whole || !TakesWholeDatePath(*whole) || !MeansAreTabled(calendar)) {
    return ConvertWith(calendar, day, month, year, [](Calendar& c, Real d, Real m, Real y) {
      return engine::HegiraOfDate(c, d, m, y);
    });
  }
  return ConvertWholeDateToHegira(calendar, *whole,
                                  MidnightCountOf(calendar.whole_dates, *whole));
}

}  // namespace quorvantel::engine
