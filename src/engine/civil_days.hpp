#pragma once
// Civil dates as whole day counts and back, in integer arithmetic: the one
// place where the calendars' rules are written down.
//
// A day count is the number of days from 1 January 1970 of the proleptic
// Gregorian calendar (negative before it). Three calendars are counted:
// - the proleptic Gregorian calendar of ISO 8601, its years astronomical
//   (year 0 is the year before 1);
// - the proleptic Julian calendar, its years astronomical as well;
// - the Miladi calendar the program reads dates in: Julian before
//   15 October 1582, Gregorian from it, so that 4 October 1582 is followed
//   by 15 October; its years are historical: there is no year 0 and -1 is
//   the year before 1.
// Each calendar is counted over the years kFirstCivilYear to
// kLastCivilYear; the comment after each step gives the range of its values
// there. Months are 1 to 12; the count of a month's day 0, or of day 31 of
// a 30-day month, is one less, or one more, than that of the month's first
// or last day, so days 0 to 31 roll over into the neighbouring months.
//
// The reckoning's own day numbers (day_number.hpp) are binary32 values that
// follow the original arithmetic; MidnightCount (whole_dates.hpp) gives them
// from this count.

#include <cstdint>
#include <limits>

namespace quorvantel::engine {

// A civil date in whole numbers; which calendar and year numbering it is in
// is the function's that takes it.
struct CivilDate {
  int day;
  int month;
  int year;
  friend constexpr bool operator==(const CivilDate&, const CivilDate&) = default;
};

inline constexpr int kFirstCivilYear = -1'000'000;
inline constexpr int kLastCivilYear = 1'000'000;

// The first day of the Gregorian calendar in the Miladi calendar.
inline constexpr CivilDate kFirstGregorianDate = {15, 10, 1582};

namespace civil_detail {

using Count = std::int32_t;
constexpr Count kCountMax = std::numeric_limits<Count>::max();

// ⌊a ÷ b⌋ for b > 0.
constexpr Count FloorDivide(Count a, Count b) { return (a >= 0 ? a : a - (b - 1)) / b; }

// A year counted from March, so that the leap day ends it: the year of
// `year`'s March that holds the day of `month` (January and February belong
// to the year before). Range: kFirstCivilYear - 1 to kLastCivilYear.
constexpr Count MarchYear(Count month, Count year) { return month <= 2 ? year - 1 : year; }

// Days from 1 March to the first of the month `from_march` months after
// March (0 to 11): 0 to 337, the lengths 31, 30, 31, 30, 31 repeating.
constexpr Count DaysBeforeMonth(Count from_march) { return (153 * from_march + 2) / 5; }

// DaysBeforeMonth of each month, January to December: 306 to 337 for the
// months that end the year counted from March.
inline constexpr Count kDaysFromMarch[12] = {306, 337, 0,   31,  61,  92,
                                             122, 153, 184, 214, 245, 275};
static_assert([] {
  for (Count month = 1; month <= 12; ++month) {
    if (kDaysFromMarch[month - 1] != DaysBeforeMonth((month + 9) % 12)) return false;
  }
  return true;
}());

// The month (1 to 12) and its day (1 to 31) of the day `days` (0 to 365)
// after 1 March.
constexpr void MonthAndDayFromMarch(Count days, int& month, int& day) {
  const Count from_march = (5 * days + 2) / 153;                                // 0 to 11
  day = static_cast<int>(days - DaysBeforeMonth(from_march) + 1);               // 1 to 31
  month = static_cast<int>(from_march < 10 ? from_march + 3 : from_march - 9);  // 1 to 12
}

// Days of a 400-year Gregorian cycle and of a 4-year Julian one.
inline constexpr Count kGregorianCycle = 146097;
inline constexpr Count kJulianCycle = 1461;
// Day counts of 1 March of the astronomical year 0 in either calendar.
inline constexpr Count kGregorianMarchOfYear0 = -719468;
inline constexpr Count kJulianMarchOfYear0 = -719470;

// The widest values the steps below reach over the years counted: the
// cycle number (a year or a day count divided by the cycle's length) times
// the cycle's days, plus a day of the cycle, plus the count of year 0.
constexpr std::int64_t kWidestCycles = -static_cast<std::int64_t>(kFirstCivilYear) / 4 + 2;
static_assert((kWidestCycles + 1) * kJulianCycle - kJulianMarchOfYear0 < kCountMax,
              "Julian day counts of the years counted fit the count type");
static_assert((static_cast<std::int64_t>(kLastCivilYear) + 1) * kJulianCycle < kCountMax,
              "a March year times the Julian cycle's days fits the count type");
static_assert((kWidestCycles / 100 + 2) * kGregorianCycle - kGregorianMarchOfYear0 < kCountMax,
              "Gregorian day counts of the years counted fit the count type");
static_assert(kLastCivilYear == -kFirstCivilYear && kFirstCivilYear - 1 > -kCountMax,
              "the years counted are symmetric about 0 and their March years fit");
static_assert(std::numeric_limits<int>::max() >= kCountMax &&
                  std::numeric_limits<int>::min() <= -kCountMax,
              "an int holds every count");

// The days the Gregorian calendar has dropped from the Julian one by the
// March of `march_year` (kFirstCivilYear - 1 to kLastCivilYear): one in each
// century year not divisible by 400, counted so that the two calendars agree
// from March 200 to February 300. 10 in 1582, 13 in 2024; -7502 to 7498.
constexpr Count DaysDroppedByGregorian(Count march_year) {
  const Count centuries = FloorDivide(march_year, 100);  // -10001 to 10000
  return centuries - FloorDivide(centuries, 4) - 2;     // -7502 to 7498
}

}  // namespace civil_detail

// ---- The proleptic Julian calendar (astronomical years) --------------------

constexpr bool IsJulianLeapYear(int year) { return year % 4 == 0; }

constexpr int DaysFromJulian(const CivilDate& date) {
  using namespace civil_detail;
  const Count year = MarchYear(date.month, date.year);  // -1000001 to 1000000
  // ⌊365.25 × year⌋; the shift rounds toward minus infinity.
  const Count days_before_year = (year * kJulianCycle) >> 2;  // -365250366 to 365250000
  const Count day_of_year = kDaysFromMarch[date.month - 1] + date.day - 1;  // -1 to 367
  return static_cast<int>(days_before_year + day_of_year + kJulianMarchOfYear0);
}

constexpr CivilDate JulianFromDays(int days) {
  using namespace civil_detail;
  const Count from_year0 = days - kJulianMarchOfYear0;           // days from 1 March of year 0
  const Count cycle = FloorDivide(from_year0, kJulianCycle);     // -250001 to 250000
  const Count day_of_cycle = from_year0 - cycle * kJulianCycle;  // 0 to 1460
  const Count year_of_cycle = (day_of_cycle - day_of_cycle / 1460) / 365;  // 0 to 3
  const Count day_of_year = day_of_cycle - year_of_cycle * 365;            // 0 to 365
  CivilDate date{};
  MonthAndDayFromMarch(day_of_year, date.month, date.day);
  date.year = static_cast<int>(cycle * 4 + year_of_cycle + (date.month <= 2 ? 1 : 0));
  return date;
}

// ---- The proleptic Gregorian calendar (astronomical years) -----------------

constexpr bool IsGregorianLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The day count of a date of the years counted: the same date of the Julian
// calendar less the days the Gregorian calendar has dropped from it.
constexpr int DaysFromGregorian(const CivilDate& date) {
  using namespace civil_detail;
  return DaysFromJulian(date) - DaysDroppedByGregorian(MarchYear(date.month, date.year));
}

// The date of a day count: the inverse of DaysFromGregorian on its days.
constexpr CivilDate GregorianFromDays(int days) {
  using namespace civil_detail;
  const Count from_year0 = days - kGregorianMarchOfYear0;           // days from 1 March of year 0
  const Count cycle = FloorDivide(from_year0, kGregorianCycle);     // -2501 to 2500
  const Count day_of_cycle = from_year0 - cycle * kGregorianCycle;  // 0 to 146096
  const Count year_of_cycle =
      (day_of_cycle - day_of_cycle / 1460 + day_of_cycle / 36524 - day_of_cycle / 146096) /
      365;  // 0 to 399
  const Count day_of_year =
      day_of_cycle - (year_of_cycle * 365 + year_of_cycle / 4 - year_of_cycle / 100);  // 0 to 365
  CivilDate date{};
  MonthAndDayFromMarch(day_of_year, date.month, date.day);
  date.year = static_cast<int>(cycle * 400 + year_of_cycle + (date.month <= 2 ? 1 : 0));
  return date;
}

// ---- The Miladi calendar (historical years) --------------------------------

// The first Gregorian day's fields in any number type, as constants.
template <typename Number>
inline constexpr Number kReformDay = static_cast<Number>(kFirstGregorianDate.day);
template <typename Number>
inline constexpr Number kReformMonth = static_cast<Number>(kFirstGregorianDate.month);
template <typename Number>
inline constexpr Number kReformYear = static_cast<Number>(kFirstGregorianDate.year);

// Whether a date is read in the Gregorian calendar: from 15 October 1582 on.
// Any number type: the reckoning asks it of its extended values and the
// formats of binary32 fields, whose comparisons keep its meaning for every
// value (a year that is not a number reads as Julian).
template <typename Number>
constexpr bool ReadsAsGregorian(Number day, Number month, Number year) {
  if (!(year >= kReformYear<Number>)) return false;
  if (year == kReformYear<Number> && month < kReformMonth<Number>) return false;
  return !(year == kReformYear<Number> && month == kReformMonth<Number> &&
           day < kReformDay<Number>);
}

// The astronomical year of a historical one: -1 is 0, -2 is -1; year 0,
// which the calendar lacks, is read as -1 (as the reckoning reads it).
constexpr int AstronomicalYear(int year) { return year < 0 ? year + 1 : year; }

// The historical year of an astronomical one: 0 is -1.
constexpr int HistoricalYear(int year) { return year <= 0 ? year - 1 : year; }

// The day count of a Miladi date; day and month roll over as above (within
// October 1582, days 1 to 14 are Julian and 15 on Gregorian).
constexpr int DaysFromMiladi(const CivilDate& date) {
  using namespace civil_detail;
  const CivilDate astronomical{date.day, date.month, AstronomicalYear(date.year)};
  const int julian = DaysFromJulian(astronomical);
  const int dropped = DaysDroppedByGregorian(MarchYear(date.month, astronomical.year));
  return ReadsAsGregorian(date.day, date.month, date.year) ? julian - dropped : julian;
}

// The day count of 15 October 1582, the first Gregorian day.
inline constexpr int kFirstGregorianDays = DaysFromGregorian(kFirstGregorianDate);

// The Miladi date of a day count: the inverse of DaysFromMiladi on its days.
constexpr CivilDate MiladiFromDays(int days) {
  CivilDate date = days >= kFirstGregorianDays ? GregorianFromDays(days) : JulianFromDays(days);
  date.year = HistoricalYear(date.year);
  return date;
}

constexpr bool IsMiladiLeapYear(int year) {
  return year < kFirstGregorianDate.year ? IsJulianLeapYear(AstronomicalYear(year))
                                         : IsGregorianLeapYear(year);
}

// The days of `month` (1 to 12) of a Miladi `year`, numbered 1 to this;
// October 1582 is numbered to 31 though it lost ten days.
constexpr int LastDayOfMiladiMonth(int month, int year) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsMiladiLeapYear(year) ? 29 : kDays[month - 1];
}

// 5 to 14 October 1582, which the change of calendar left out.
constexpr bool InTheReformGap(const CivilDate& date) {
  return date.year == kFirstGregorianDate.year && date.month == kFirstGregorianDate.month &&
         date.day >= kFirstGregorianDate.day - 10 && date.day < kFirstGregorianDate.day;
}

// Whether the month changed calendar within it (October 1582), so that its
// days are not counted on from its first.
constexpr bool IsReformMonth(int month, int year) {
  return year == kFirstGregorianDate.year && month == kFirstGregorianDate.month;
}

// Whether `date` is a day of the Miladi calendar within the years counted.
constexpr bool IsMiladiDay(const CivilDate& date) {
  return date.year >= kFirstCivilYear && date.year <= kLastCivilYear && date.year != 0 &&
         date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= LastDayOfMiladiMonth(date.month, date.year) && !InTheReformGap(date);
}

// The days of a Miladi month that exist: 21 for October 1582.
constexpr int DaysInMiladiMonth(int month, int year) {
  return IsReformMonth(month, year) ? 21 : LastDayOfMiladiMonth(month, year);
}

// ---- Weekdays ---------------------------------------------------------------

// The weekday of a day count, 0 (Sunday) to 6 (Saturday): 1 January 1970
// was a Thursday.
constexpr int WeekdayOfDays(int days) {
  const int from_sunday = days + 4;  // about ±365.3 million
  return from_sunday >= 0 ? from_sunday % 7 : (from_sunday % 7 + 7) % 7;
}

}  // namespace quorvantel::engine
