#include <gtest/gtest.h>

#include <string_view>

#include "engine/calendar.hpp"
#include "engine/weekday.hpp"
#include "weekday_printer.hpp"

namespace quorvantel::engine {
namespace {

TEST(WeekdayTable, HoldsTheNamesInEntriesOneToSeven) {
  WeekdayTable table;
  LoadWeekdayTable(table);
  const std::string_view expected[] = {"", "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                       "THURSDAY", "FRIDAY", "SATURDAY"};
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

const WeekdayCase kWeekdayCases[] = {
    {{1, 1, 1900}, 2415020.5f, "MONDAY"},     {{1, 1, 2000}, 2451544.5f, "SATURDAY"},
    {{2, 1, 2000}, 2451545.5f, "SUNDAY"},     {{3, 1, 2000}, 2451546.5f, "MONDAY"},
    {{6, 1, 2000}, 2451549.5f, "THURSDAY"},   {{7, 1, 2000}, 2451550.5f, "FRIDAY"},
    {{4, 10, 1582}, 2299159.5f, "THURSDAY"},  {{15, 10, 1582}, 2299160.5f, "FRIDAY"},
    {{16, 7, 622}, 1948439.5f, "FRIDAY"},     {{1, 1, 1}, 1721423.5f, "SATURDAY"},
    {{1, 1, -4713}, -0.5f, "MONDAY"},         {{31, 12, 9999}, 5373483.5f, "FRIDAY"},
    {{1.5f, 1, 2000}, 2451545.0f, "SUNDAY"},  {{0.5f, 1, 2000}, 2451544.0f, "FRIDAY"},
    {{1, 1, 20000}, 9025910.0f, "SUNDAY"},
};

TEST(WeekdayOf, NamesTheEnteredDay) {
  Calendar calendar;
  WeekdayTable table;
  LoadWeekdayTable(table);
  for (const WeekdayCase& c : kWeekdayCases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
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
  for (int day = 0; day < 14; ++day) {
    const Real julian_date = 2451540.5f + static_cast<Real>(day);  // ⌊JD⌋ mod 7 = 0 at day 0
    EXPECT_EQ(WeekdayOf(julian_date), cycle[day % 7]) << day;
  }
}

TEST(WeekdayOf, AJulianDateThatIsNoNumberOverflows) {
  for (const Real julian_date : {__builtin_nanf(""), __builtin_inff(), -__builtin_inff()}) {
    try {
      WeekdayOf(julian_date);
      ADD_FAILURE() << julian_date << ": no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), error::kOverflow) << julian_date;
    }
  }
}

}  // namespace
}  // namespace quorvantel::engine
