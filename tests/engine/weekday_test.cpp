#include <gtest/gtest.h>

#include <string_view>

#include "engine/calendar.hpp"

namespace quorvantel::engine {
namespace {

TEST(WeekdayTable, HoldsTheNamesInEntriesOneToSeven) {
  Calendar calendar;
  LoadWeekdayTable(calendar);
  const std::string_view expected[] = {"", "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY",
                                       "THURSDAY", "FRIDAY", "SATURDAY"};
  for (std::size_t entry = 0; entry < 8; ++entry) {
    EXPECT_EQ(calendar.weekday_table[entry], expected[entry]) << entry;
  }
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
  LoadWeekdayTable(calendar);
  for (const WeekdayCase& c : kWeekdayCases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
    PrepareConversion(calendar);
    ConvertToHegira(calendar, c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(calendar.recorded_julian_date, c.julian_date);
    EXPECT_EQ(WeekdayOf(calendar), c.name);
  }
}

TEST(WeekdayOf, FollowsEveryMidnightThroughTheWeek) {
  Calendar calendar;
  LoadWeekdayTable(calendar);
  // ⌊JD⌋ mod 7 = 0 ... 6 selects TUESDAY ... MONDAY.
  const std::string_view cycle[] = {"TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY",
                                    "SATURDAY", "SUNDAY", "MONDAY"};
  for (int day = 0; day < 14; ++day) {
    calendar.recorded_julian_date = 2451540.5f + static_cast<Real>(day);  // ⌊JD⌋ mod 7 = 0 at day 0
    EXPECT_EQ(WeekdayOf(calendar), cycle[day % 7]) << day;
  }
}

}  // namespace
}  // namespace quorvantel::engine
