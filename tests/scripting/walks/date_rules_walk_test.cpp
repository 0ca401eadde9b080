// IsDayInRange against MiladiProblem over every whole date around the range.

#include "scripting/date_rules.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "engine/whole_dates.hpp"

namespace quorvantel::scripting {
namespace {

// IsDayInRange takes exactly the dates MiladiProblem finds nothing wrong
// with: over every whole day, month and year around the range and the
// bounds of the months, and over values that are not whole or not finite.
TEST(DayInRangeWalk, TakesExactlyTheDatesMiladiProblemTakes) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const float odd[] = {-0.0f, 0.5f, 1.5f, 28.999998f, 1470.5f, 2911.0002f, 1e30f, -1e30f,
                       kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
  int shown = 0;
  const auto check = [&](const engine::MiladiDate& date) {
    if (IsDayInRange(date) != MiladiProblem(date).empty() && ++shown <= 10) {
      ADD_FAILURE() << date.day << "/" << date.month << "/" << date.year;
    }
  };
  for (int year = kFirstYear - 3; year <= kLastYear + 3; ++year) {
    for (int month = -1; month <= 14; ++month) {
      for (int day = -1; day <= 33; ++day) {
        check({static_cast<float>(day), static_cast<float>(month), static_cast<float>(year)});
      }
      for (const float value : odd) {
        check({value, static_cast<float>(month), static_cast<float>(year)});
        check({1, value, static_cast<float>(year)});
        check({1, static_cast<float>(month), value});
      }
    }
  }
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace quorvantel::scripting
