#include "engine/day_number.hpp"

namespace quorvantel::engine {
namespace {

constexpr Wide kZero = Bits32(0x00000000);
constexpr Wide kOne = Bits32(0x3F800000);
constexpr Wide kMinusOne = Bits32(0xBF800000);
constexpr Wide kHalf = Bits32(0x3F000000);
constexpr Wide kMinusHalf = Bits32(0xBF000000);
constexpr Wide kTwo = Bits32(0x40000000);
constexpr Wide kThree = Bits32(0x40400000);
constexpr Wide kFour = Bits32(0x40800000);
constexpr Wide kTen = Bits32(0x41200000);
constexpr Wide kTwelve = Bits32(0x41400000);
constexpr Wide kFifteen = Bits32(0x41700000);
constexpr Wide kHundred = Bits32(0x42C80000);
constexpr Wide kFirstGregorianYear = Bits32(0x44C5C000);  // 1582
constexpr Wide kJulianYear = Bits32(0x43B6A000);          // 365.25
constexpr Wide kMinusThreeQuarters = Bits32(0xBF400000);
constexpr Wide kOriginShift = Bits32(0xC9297090);         // −694025
constexpr Wide kMonthStaircase = Bits32(0x41F4CD01);      // 30.6001
constexpr Wide kLastJulianDayNumber = Bits32(0xC7E24A00);  // −115860
constexpr Wide kGregorianCentury = Bits32(0x470EAC40);    // 36524.25
constexpr Wide kCenturyOffset = Bits64(0x3FEFF28AECAD92CB);  // 0.99835726
constexpr Wide kCenturyShift = Bits32(0x41600000);        // 14
constexpr Wide kYearOffset = Bits32(0x3F4D7742);          // 0.802601
constexpr Wide kYearStartOffset = Bits32(0x3F400011);     // 0.750001
constexpr Wide kDayShift = Bits32(0x43D00000);            // 416
constexpr Wide kLateMonth = Bits32(0x41580000);           // 13.5
constexpr Wide kMinusThirteen = Bits32(0xC1500000);
constexpr Wide kEarlyMonth = Bits32(0x40200000);          // 2.5
constexpr Wide kYearBefore1900 = Bits32(0x44ED6000);      // 1899
constexpr Wide kYear1900 = Bits32(0x44ED8000);

// The Gregorian reform is tested on the date as passed in, not on the
// shifted month and year.
bool IsGregorian(Wide day, Wide month, Wide year) {
  if (!(year >= kFirstGregorianYear)) return false;
  if (year == kFirstGregorianYear && month < kTen) return false;
  if (year == kFirstGregorianYear && month == kTen && day < kFifteen) return false;
  return true;
}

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
  if (IsGregorian(d, m, year)) {
    const Wide a = Store(FloorWide(yy / kHundred));
    b = Store((kTwo - a) + FloorWide(a / kFour));
  }
  Wide c;
  if (yy >= kZero) {
    c = Store(FloorWide(kJulianYear * yy) + kOriginShift);
  } else {
    const Wide whole_days = Store(TruncReal(kJulianYear * yy + kMinusThreeQuarters));
    c = Store(whole_days + kOriginShift);
  }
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
    z = Store((z + kOne) + (alpha - b));
  }
  const Wide c = Store(FloorReal(z / kJulianYear + kYearOffset));
  const Wide d = Store(FloorReal(kJulianYear * c + kYearStartOffset));
  const Wide e = Store((z - d) + kDayShift);
  const Wide i = Store(FloorReal(e / kMonthStaircase));
  Wide month = Store(i - kOne);
  const Wide day = Store((e - FloorReal(kMonthStaircase * i)) + fraction);
  Wide year = Store(c + kYearBefore1900);
  if (i > kLateMonth) month = Store(i + kMinusThirteen);
  if (month < kEarlyMonth) year = Store(c + kYear1900);
  if (year < kOne) year = Store(year + kMinusOne);
  return DateTriple{static_cast<Real>(day), static_cast<Real>(month), static_cast<Real>(year)};
}

}  // namespace quorvantel::engine
