/*
 * Checks the way from a Julian date to a weekday and on to its name. Dated cases run through
 * ConvertToHegira, which leaves the Julian date in the calendar for WeekdayOf, and WeekdayName
 * then reads the text from a table that must be loaded first. The other tests hand WeekdayOf plain
 * numbers: two weeks of midnights, values that are not finite, and a sample that CountDifferences
 * compares with GeneralWeekdayOf.
 */
#include "engine/weekday.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/calendar.hpp"
#include "weekday_printer.hpp"

#include "engine/weekday_checks.hpp"

namespace quorvantel::engine {
namespace {

using testing::CountDifferences;

TEST(WeekdayTable, HoldsTheNamesInEntriesOneToSeven) {
  WeekdayTable table;
  LoadWeekdayTable(table);
  const std::string_view expected[] = {"",          "SUNDAY",   "MONDAY", "TUESDAY",
                                       "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
  for (std::size_t entry = 0; entry < 8; ++entry) {
    EXPECT_EQ(table[entry], expected[entry]) << entry;
  }
  EXPECT_EQ(WeekdayName(table, Weekday::kSunday), "SUNDAY");
  EXPECT_EQ(WeekdayName(table, Weekday::kSaturday), "SATURDAY");
}

struct WeekdayCase {
  DateTriple date;
  Real julian_date;
  std::string_view name;
};

// Off midnight the floor rule does not hold: ⌊2451544.0⌋ mod 7 = 4 would be SATURDAY, yet the name
// is FRIDAY. In the year 20000 the date lies past 2^23, where binary32 holds no halves, hence
// 9025910.0.
const WeekdayCase kWeekdayCases[] = {
    {{1, 1, 1900}, 2415020.5f, "MONDAY"},    {{1, 1, 2000}, 2451544.5f, "SATURDAY"},
    {{2, 1, 2000}, 2451545.5f, "SUNDAY"},    {{3, 1, 2000}, 2451546.5f, "MONDAY"},
    {{6, 1, 2000}, 2451549.5f, "THURSDAY"},  {{7, 1, 2000}, 2451550.5f, "FRIDAY"},
    {{4, 10, 1582}, 2299159.5f, "THURSDAY"}, {{15, 10, 1582}, 2299160.5f, "FRIDAY"},
    {{16, 7, 622}, 1948439.5f, "FRIDAY"},    {{1, 1, 1}, 1721423.5f, "SATURDAY"},
    {{1, 1, -4713}, -0.5f, "MONDAY"},        {{31, 12, 9999}, 5373483.5f, "FRIDAY"},
    {{1.5f, 1, 2000}, 2451545.0f, "SUNDAY"}, {{0.5f, 1, 2000}, 2451544.0f, "FRIDAY"},
    {{1, 1, 20000}, 9025910.0f, "SUNDAY"},
};

TEST(WeekdayOf, NamesTheEnteredDay) {
  Calendar calendar;
  WeekdayTable table;
  LoadWeekdayTable(table);
  for (const WeekdayCase& c : kWeekdayCases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
    // One calendar serves all cases, so it is prepared again before each conversion.
    PrepareConversion(calendar);
    ConvertToHegira(calendar, c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(calendar.recorded_julian_date, c.julian_date);
    EXPECT_EQ(WeekdayName(table, WeekdayOf(calendar.recorded_julian_date)), c.name);
  }
}

TEST(WeekdayOf, FollowsEveryMidnightThroughTheWeek) {
  // ⌊JD⌋ mod 7 = 0 ... 6 selects TUESDAY ... MONDAY.
  const Weekday cycle[] = {Weekday::kTuesday, Weekday::kWednesday, Weekday::kThursday,
                           Weekday::kFriday,  Weekday::kSaturday,  Weekday::kSunday,
                           Weekday::kMonday};
  // Fourteen days pass the end of the cycle once: day 7 is 2451547.5, whose floor leaves 0 again,
  // so TUESDAY returns.
  for (int day = 0; day < 14; ++day) {
    const Real julian_date = 2451540.5f + static_cast<Real>(day);  // ⌊JD⌋ mod 7 = 0 at day 0
    EXPECT_EQ(WeekdayOf(julian_date), cycle[day % 7]) << day;
  }
}

TEST(WeekdayOf, AJulianDateThatIsNoNumberOverflows) {
  for (const Real julian_date : {__builtin_nanf(""), __builtin_inff(), -__builtin_inff()}) {
    // Only a return without a throw reaches ADD_FAILURE; a Fault with another number fails in the
    // handler instead.
    try {
      WeekdayOf(julian_date);
      ADD_FAILURE() << julian_date << ": no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), error::kOverflow) << julian_date;
    }
  }
}

TEST(WeekdayOfMidnights, SampledJulianDatesGiveTheArithmeticsWeekday) {
  std::vector<Real> julian_dates;
  for (int day = -3000; day <= 3000; ++day) julian_dates.push_back(static_cast<Real>(day) + 0.5f);
  // 997 leaves 3 when divided by 7, so each sample lies three weekdays after the last and seven in
  // a row cover the week.
  for (std::int32_t day = -8'388'608; day < 8'388'608; day += 997) {
    julian_dates.push_back(static_cast<Real>(day) + 0.5f);
  }
  // Off the midnights, and next to the edges of the midnight path.
  for (const Real edge : {0.5f, 2451544.5f, 4194304.5f, 8388607.5f, 0x1p23f, 1.0f, 0.0f}) {
    // One step up from 8388607.5 is 2^23, already outside the midnight path, while one step down
    // from 2451544.5 is 2451544.25, off the midnight. Each value is also taken negated; the edge
    // itself repeats in all four rounds, which only compares it again.
    Real below = edge, above = edge;
    for (int step = 0; step < 4; ++step) {
      below = std::nextafter(below, -std::numeric_limits<Real>::infinity());
      above = std::nextafter(above, std::numeric_limits<Real>::infinity());
      julian_dates.insert(julian_dates.end(), {edge, -edge, below, -below, above, -above});
    }
  }
  for (const Real odd : {2451545.0f, 2451544.25f, 9025910.0f, 1e30f, 1e-30f, -0.0f}) {
    julian_dates.push_back(odd);
    julian_dates.push_back(-odd);
  }
  EXPECT_EQ(CountDifferences(julian_dates), 0u);
}

}  // namespace
}  // namespace quorvantel::engine
