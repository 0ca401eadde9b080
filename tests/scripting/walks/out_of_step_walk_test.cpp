// The walk that proves the table of the days out of step
// (scripting/out_of_step.hpp): every day the table covers is converted, in
// order, by this build's engine. The days the walk finds out of step must be
// exactly those of the table, and the days in step, read on their own, must
// make sound Hegira months: each day's date counts from the day its month's
// day 1 falls on, each month follows the one before, and a month lasts 29
// or 30 days unless its day 1 is itself out of step.

#include "scripting/out_of_step_walk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {
namespace {

std::string DayText(int days) {
  const engine::CivilDate day = engine::MiladiFromDays(days);
  return std::to_string(day.day) + "/" + std::to_string(day.month) + "/" + std::to_string(day.year);
}

bool FollowsMonth(const engine::CivilDate& now, const engine::CivilDate& before) {
  const bool next_year = now.year == before.year + 1 || (before.year == -1 && now.year == 1);
  return (now.month == before.month + 1 && now.year == before.year) ||
         (before.month == 12 && now.month == 1 && next_year);
}

TEST(OutOfStepWalk, TheTableHoldsExactlyTheDaysOutOfStep) {
  const std::vector<int> walked = WalkOutOfStep(FirstDayWalked(), LastDayWalked());
  const std::span<const int> table = OutOfStepDays();
  ASSERT_EQ(walked.size(), table.size());
  const auto first = std::mismatch(walked.begin(), walked.end(), table.begin());
  EXPECT_TRUE(first.first == walked.end()) << "first difference on " << DayText(*first.first);
}

TEST(OutOfStepWalk, EveryDayIsOutOfStepExactlyWhenTheTableHoldsIt) {
  const std::span<const int> table = OutOfStepDays();
  int faults = 0;
  for (int days = FirstDayWalked() - 200; days <= LastDayWalked() + 200 && faults < 20; ++days) {
    const bool held = std::binary_search(table.begin(), table.end(), days);
    if (IsOutOfStep(days) != held) {
      ++faults;
      ADD_FAILURE() << DayText(days) << (held ? " is in the table" : " is not in the table");
    }
  }
}

TEST(OutOfStepWalk, TheDaysInStepMakeSoundMonths) {
  engine::Converter converter;
  bool started = false;
  engine::CivilDate month{};  // the Hegira month of the last day in step
  int month_start = 0;        // the day its day 1 falls on
  int faults = 0;
  for (int days = FirstDayWalked(); days <= LastDayWalked() && faults < 20; ++days) {
    if (IsOutOfStep(days)) continue;
    engine::CivilDate hegira{};
    if (!WholeHegiraOf(converter, days, hegira) || hegira.day < 1 || hegira.day > 30) {
      ++faults;
      ADD_FAILURE() << DayText(days) << ": in step without a Hegira date";
      continue;
    }
    const int start = days - (hegira.day - 1);
    if (started) {
      const bool same = hegira.month == month.month && hegira.year == month.year;
      const int length = start - month_start;
      const bool next =
          FollowsMonth(hegira, month) && (length == 29 || length == 30 || IsOutOfStep(start));
      if (!(same && start == month_start) && !next) {
        ++faults;
        ADD_FAILURE() << DayText(days) << ": " << hegira.day << "/" << hegira.month << "/"
                      << hegira.year << " after the month " << month.month << "/" << month.year
                      << " that began on " << DayText(month_start);
      }
    }
    started = true;
    month = hegira;
    month_start = start;
  }
}

}  // namespace
}  // namespace quorvantel::scripting
