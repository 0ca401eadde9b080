/*
 * Converts civil dates to day numbers and back in closed form, without shared state. Both
 * directions count the year from March, so that the leap day falls last, and use the same month
 * staircase. Store rounds intermediate results to binary32, so regrouping a sum can change the
 * result.
 */
#include "engine/day_number.hpp"

#include "engine/civil_days.hpp"
#include "engine/constants.hpp"

namespace quorvantel::engine {
namespace {

constexpr Wide kFour = 4.0f;
constexpr Wide kHundred = 100.0f;
constexpr Wide kJulianYear = 365.25f;
constexpr Wide kMinusThreeQuarters = -0.75f;
constexpr Wide kOriginShift = -694025.0f;
constexpr Wide kMonthStaircase = 30.6001f;
// The z of 4 October 1582, the last Julian day; 15 October gives −115859.
constexpr Wide kLastJulianDayNumber = -115860.0f;
constexpr Wide kGregorianCentury = 36524.25f;
constexpr Wide kCenturyOffset = 0.99835726;  // binary64
constexpr Wide kCenturyShift = 14.0f;
constexpr Wide kYearOffset = 0.802601f;
constexpr Wide kYearStartOffset = 0.750001f;
constexpr Wide kDayShift = 416.0f;
constexpr Wide kLateMonth = 13.5f;
constexpr Wide kMinusThirteen = -13.0f;
constexpr Wide kEarlyMonth = 2.5f;
constexpr Wide kYearBefore1900 = 1899.0f;
constexpr Wide kYear1900 = 1900.0f;

}  // namespace

Real DayNumberOfDate(Real day, Real month, Real year) {
  const Wide d = day;
  const Wide m = month;
  Wide mm = m;
  Wide yy = year;
  if (yy < kZero) yy = Store(yy + kOne);
  // January and February count as months 13 and 14 of the year before, so
  // that the leap day ends the counted year.
  if (m < kThree) {
    mm = Store(m + kTwelve);
    yy = Store(yy - kOne);
  }
  Wide b = kZero;
  // The reform is tested on the date as passed in, not on the shifted month
  // and year.
  if (ReadsAsGregorian(d, m, static_cast<Wide>(year))) {
    const Wide a = Store(FloorWide(yy / kHundred));
    // For 1582, a is 15 and b is 2 − 15 + 3 = −10, the ten days the reform dropped.
    b = Store((kTwo - a) + FloorWide(a / kFour));
  }
  Wide c;
  if (yy >= kZero) {
    c = Store(FloorWide(kJulianYear * yy) + kOriginShift);
  } else {
    // Truncating after taking off 0.75 equals a floor for negative years: yy = −2 gives −731.25,
    // hence −731.
    const Wide whole_days = Store(TruncReal(kJulianYear * yy + kMinusThreeQuarters));
    c = Store(whole_days + kOriginShift);
  }
  // March gives 122, April 153 and May 183: the differences are the month lengths.
  const Wide days_before_month = Store(FloorWide(mm * kMonthStaircase + kMonthStaircase));
  return Store(((b + c) + days_before_month) + (d + kMinusHalf));
}

DateTriple DateOfDayNumber(Real day_number) {
  const Wide h = Store(day_number + kHalf);
  Wide z = Store(FloorReal(h));
  const Wide fraction = Store(h - z);
  if (z > kLastJulianDayNumber) {
    const Wide a = Store(FloorReal(z / kGregorianCentury + kCenturyOffset));
    const Wide alpha = Store(a + kCenturyShift);
    const Wide b = Store(FloorReal(alpha / kFour));
    // Puts back the century leap days the Gregorian calendar omits, so that the 365.25-day year
    // below fits: day number 0.5 has z go from 1 to 13.
    z = Store((z + kOne) + (alpha - b));
  }
  const Wide c = Store(FloorReal(z / kJulianYear + kYearOffset));
  const Wide d = Store(FloorReal(kJulianYear * c + kYearStartOffset));
  const Wide e = Store((z - d) + kDayShift);
  const Wide i = Store(FloorReal(e / kMonthStaircase));
  Wide month = Store(i - kOne);
  const Wide day = Store((e - FloorReal(kMonthStaircase * i)) + fraction);
  Wide year = Store(c + kYearBefore1900);
  // An i of 14 or 15 is January or February; the year test below needs the corrected month.
  if (i > kLateMonth) month = Store(i + kMinusThirteen);
  if (month < kEarlyMonth) year = Store(c + kYear1900);
  // Comes last, on the final year: 0 becomes −1, and −1 becomes −2.
  if (year < kOne) year = Store(year + kMinusOne);
  return DateTriple{static_cast<Real>(day), static_cast<Real>(month), static_cast<Real>(year)};
}

}  // namespace quorvantel::engine
