// An evening (--after-sunset) is refused exactly when the day after it is,
// and otherwise has its Hegira date: over every day of the range and a few
// beyond, with every --adjust.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/civil_days.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/line_conversion.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::scripting {
namespace {

engine::MiladiDate AsDate(int days) {
  const engine::CivilDate day = engine::MiladiFromDays(days);
  return {static_cast<engine::Real>(day.day), static_cast<engine::Real>(day.month),
          static_cast<engine::Real>(day.year)};
}

// One walk for each --adjust.
class AfterSunsetWalk : public ::testing::TestWithParam<int> {};

TEST_P(AfterSunsetWalk, AnEveningIsRefusedExactlyWhenTheDayAfterIs) {
  const testing::WalkSample sample = testing::TheWalkSample();
  const int adjust = GetParam();
  const int first = engine::DaysFromMiladi({1, 1, kFirstYear}) - 2;
  const int last = engine::DaysFromMiladi({31, 12, kLastYear}) + 2;
  ConversionSettings plain_settings;
  plain_settings.adjust = adjust;
  ConversionSettings evening_settings = plain_settings;
  evening_settings.after_sunset = true;
  LineConverter plain(plain_settings);
  LineConverter evening(evening_settings);
  std::vector<engine::Conversion> of_evening;
  std::vector<engine::Conversion> of_day_after;
  int shown = 0;
  long long refused = 0;
  for (int days = first; days <= last; ++days) {
    if (!sample.Takes(days)) continue;
    const engine::MiladiDate day = AsDate(days);
    const std::string reason = evening.Convert(day, of_evening);
    const std::string after = plain.Convert(AsDate(days + 1), of_day_after);
    // A day outside the range is refused for itself (the day before the
    // first, whose day after is taken, too); an evening for its day after.
    const bool agree =
        IsDayInRange(day)
            ? reason.empty() == after.empty() &&
                  (reason.empty()
                       ? SameDate(of_evening.front().hegira, of_day_after.front().hegira)
                       : reason.starts_with("its evening takes the Hegira date of "))
            : !reason.empty() && !reason.starts_with("its evening");
    if (!reason.empty()) ++refused;
    if (!agree && ++shown <= 10) {
      ADD_FAILURE() << day.day << "/" << day.month << "/" << day.year << ": \"" << reason
                    << "\", the day after: \"" << after << "\"";
    }
  }
  EXPECT_EQ(shown, 0);
  // The days outside the range, the last and those beside days out of step.
  if (sample.IsWhole()) {
    EXPECT_GT(refused, 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Adjust, AfterSunsetWalk, ::testing::Range(-kMostAdjust, kMostAdjust + 1));

}  // namespace
}  // namespace quorvantel::scripting
