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

#include <array>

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

// (J − J1) ÷ 365 of the lunation estimate for the days into the year that the
// whole-date search meets, 0 to 367 in half days, each divided once in the
// wide format as the estimate divides it.
constexpr int kYearFractionCount = 2 * 367 + 1;
const std::array<Wide, kYearFractionCount> kYearFractions = [] {
  std::array<Wide, kYearFractionCount> fractions{};
  for (int half_days = 0; half_days < kYearFractionCount; ++half_days) {
    fractions[static_cast<std::size_t>(half_days)] = Wide{0.5 * half_days} / estimate::kDaysPerYear;
  }
  return fractions;
}();

// LunationIndexNear for a search day of the whole-date search: the values it
// adds and compares there are whole numbers or halves far inside the binary32
// range, so the binary32 operations below round exactly where its wide
// operations and stores do.
int WholeLunationNear(Real search_day, Real year_start, int year) {
  const int half_days = static_cast<int>((search_day - year_start) * 2);
  if (half_days < 0 || half_days >= kYearFractionCount) [[unlikely]] {
    return static_cast<int>(LunationIndexNear(search_day, year_start, static_cast<Real>(year)));
  }
  const int historical_year = year < 0 ? year + 1 : year;
  const Real k0 = Store((Wide{static_cast<Real>(historical_year)} + estimate::kMinus1900 +
                         kYearFractions[static_cast<std::size_t>(half_days)]) *
                        estimate::kLunationsPerYear);
  const Real rounded = k0 + 0.5f;  // the sum rounded once, as its store rounds it
  const int whole = static_cast<int>(rounded);
  return static_cast<Real>(whole) > rounded ? whole - 1 : whole;
}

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
    const Real midnight = lunations.MidnightOf(k);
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

// The floor of a Real below 2^31 in magnitude.
Real FloorOfSmall(Real value) {
  const int whole = static_cast<int>(value);
  return static_cast<Real>(static_cast<Real>(whole) > value ? whole - 1 : whole);
}

// HegiraFromDays for the whole-date search, in two halves: the count of mean
// years and months depends on the entered day alone and is formed before the
// search (so that the processor can overlap its divisions with the search),
// the corrections by the day count after it. The day count, the Julian date
// and the days since the epoch are whole numbers or halves below 2^23, and
// the month and year corrections are small whole numbers, so binary32
// operations give them exactly; the two quotients by the mean lengths are
// formed in the wide format as there.
struct WholeMeanCount {
  Real julian_date;
  Real year;
  Real month;
};

WholeMeanCount WholeMeanCountOf(const Calendar& calendar, Real entered) {
  const Real julian_date = entered + 2415020.0f;
  const Real since_epoch = julian_date - 1948052.5f;
  const Wide mean_year = calendar.mean_lunar_year;
  const Real years = Store(Wide{since_epoch} / mean_year);
  const Real year = FloorOfSmall(years);
  const Real months = Store(((Wide{years} - Wide{year}) * mean_year) / Wide{calendar.mean_lunar_month});
  return WholeMeanCount{julian_date, year, FloorOfSmall(months)};
}

DateTriple WholeHegiraFromDays(Calendar& calendar, Real days_since, const WholeMeanCount& count) {
  Real day = days_since;
  if (day > 30) day -= 29;
  Real year = count.year;
  Real month = count.month;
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
    calendar.recorded_julian_date = count.julian_date;
    calendar.julian_date_flag = 1;
  }
  return DateTriple{day, month, year};
}

}  // namespace

DateTriple HegiraOfDate(Calendar& calendar, Real day, Real month, Real year, int* search_steps) {
  const std::optional<WholeDate> whole = AsWholeDate(day, month, year, 0);
  if (!whole) return AnyHegiraOfDate(calendar, day, month, year, search_steps);

  LunationCache& lunations = *calendar.lunations;
  const Real entered = static_cast<Real>(MidnightCount(whole->day, whole->month, whole->year)) - 0.5f;
  const WholeMeanCount count = WholeMeanCountOf(calendar, entered);
  // The first estimate reads the year as entered (0 and −1 give the same).
  int search_year = whole->year;
  Real year_start = YearStartOf(search_year);
  Real search_day = entered;
  Real days_since = 0;
  int steps = 0;
  for (;;) {
    const Real midnight = lunations.MidnightOf(WholeLunationNear(search_day, year_start, search_year));
    // Halves below 2^22 in magnitude: this binary32 difference is exact.
    days_since = entered - midnight;
    if (!SearchGoesOn(days_since, midnight, entered) || steps == kSearchStepLimit) break;
    search_day -= 28.5f;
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
  return WholeHegiraFromDays(calendar, days_since, count);
}

DateTriple ConvertToHegira(Calendar& calendar, Real day, Real month, Real year) {
  return ConvertWith(calendar, day, month, year,
                     [](Calendar& c, Real d, Real m, Real y) { return engine::HegiraOfDate(c, d, m, y); });
}

}  // namespace quorvantel::engine
