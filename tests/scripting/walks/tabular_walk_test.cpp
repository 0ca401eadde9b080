// The tabular calendars of our own held to ICU's "civil" calendar on every
// day of the Miladi years 1 to 9999, both ways: the Friday epoch's date is
// ICU's, the Thursday epoch's that of the day after, and every Hegira date
// goes back to its day. A sample of the days (QV_WALK_STRIDE) is taken the
// same way; every block of years still runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "scripting/hegira_calendar.hpp"
#include "scripting/icu_calendars.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::scripting {
namespace {

class TabularWalk : public ::testing::TestWithParam<int> {};

TEST_P(TabularWalk, AgreesWithIcuCivilOnEveryDay) {
  IcuCalendars icu;
  ASSERT_TRUE(icu.ok()) << icu.problem();
  const std::unique_ptr<HegiraCalendar> friday = FindCalendar("tabular")->make(nullptr);
  const std::unique_ptr<HegiraCalendar> thursday = FindCalendar("tabular-thursday")->make(nullptr);
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  const int first_year = GetParam();
  const int last_year = std::min(first_year + 999, 9999);
  const int first = engine::DaysFromMiladi({1, 1, first_year});
  const int end = engine::DaysFromMiladi({31, 12, last_year}) + 1;
  int failures = 0;
  int checked = 0;
  for (int days = first; days < end && failures < 10; ++days) {
    if (!sample.Takes(days)) continue;
    ++checked;
    const IcuReading expected = icu.HegiraOf(IcuCalendar::kCivil, engine::MiladiFromDays(days));
    ASSERT_TRUE(expected.ok) << days;
    const CalendarReading ours = friday->HegiraOf(days);
    const CalendarReading a_day_early = thursday->HegiraOf(days - 1);
    const CalendarReading back = friday->MiladiOf(ours.date);
    const bool agree = ours.ok && ours.date == expected.date && a_day_early.ok &&
                       a_day_early.date == expected.date && back.ok &&
                       back.date == engine::MiladiFromDays(days);
    if (!agree) {
      ++failures;
      ADD_FAILURE() << "day " << days << ": ICU " << expected.date.day << "/" << expected.date.month
                    << "/" << expected.date.year << ", ours " << ours.date.day << "/"
                    << ours.date.month << "/" << ours.date.year << ", Thursday's the day before "
                    << a_day_early.date.day << "/" << a_day_early.date.month << "/"
                    << a_day_early.date.year;
    }
  }
  if (sample.IsWhole() && failures == 0) {
    EXPECT_EQ(checked, end - first);
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Years, TabularWalk, ::testing::Range(1, 10000, 1000));

}  // namespace
}  // namespace quorvantel::scripting
