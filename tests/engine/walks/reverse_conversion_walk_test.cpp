// The reverse conversion finds every day of the years 1 to 9999 again, and
// sampled days before and after them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "engine/every_day.hpp"
#include "engine/weekday_printer.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using engine::DateTriple;

std::string Show(const DateTriple& date) {
  return std::to_string(static_cast<long>(date.day)) + "/" +
         std::to_string(static_cast<long>(date.month)) + "/" +
         std::to_string(static_cast<long>(date.year));
}

// Walks every `step`-th civil day of historical years `first` to `last`
// (no year 0).
void ForEachCivilDay(int first, int last, int step,
                     const std::function<void(const DateTriple&)>& visit) {
  int count = 0;
  testing::ForEachDay(first, last, [&](int day, int month, int year) {
    if (count++ % step == 0) {
      visit({static_cast<float>(day), static_cast<float>(month), static_cast<float>(year)});
    }
  });
}

class ReverseConversion : public ::testing::Test {
 protected:
  DateTriple Forward(const DateTriple& miladi) { return converter_.Convert(miladi).hegira; }

  // Converts each visited day forward and back and returns the days that the
  // reverse did not find (at most a few, for the message).
  std::string RoundTrip(int first, int last, int step, long* days) {
    std::string missed;
    int misses = 0;
    *days = 0;
    ForEachCivilDay(first, last, step, [&](const DateTriple& miladi) {
      ++*days;
      const DateTriple hegira = Forward(miladi);
      bool found = false;
      for (const Conversion& match : converter_.MiladiDatesOf(hegira)) {
        found |= SameDate(match.miladi, miladi);
      }
      if (!found && misses++ < 5) missed += " " + Show(miladi) + " -> " + Show(hegira);
    });
    return missed;
  }

  Converter converter_;
};

// Every day of the years 1 to 9999, forward and back: the reverse finds it.
// The years are split so that the parts run side by side.
class ReverseRoundTrip : public ReverseConversion, public ::testing::WithParamInterface<int> {};

constexpr int kYearsPerPart = 500;

TEST_P(ReverseRoundTrip, FindsEveryDayOfTheYears) {
  const int first = 1 + GetParam() * kYearsPerPart;
  const int last = std::min(9999, first + kYearsPerPart - 1);
  const auto stride = static_cast<int>(quorvantel::testing::TheWalkSample().stride);
  long days = 0;
  EXPECT_EQ(RoundTrip(first, last, stride, &days), "") << "years " << first << " to " << last;
  EXPECT_GT(days, 365L * (last - first) / stride);
}

INSTANTIATE_TEST_SUITE_P(Years1To9999, ReverseRoundTrip,
                         ::testing::Range(0, (9999 + kYearsPerPart - 1) / kYearsPerPart));

// Before and after those years the windows still hold the matches, checked
// on a sample of days (the far years convert slowly).
TEST_F(ReverseConversion, FindsSampledDaysBeforeTheYear1) {
  long days = 0;
  EXPECT_EQ(RoundTrip(-4713, -1, 379, &days), "");
  EXPECT_GT(days, 4000);
}

// Before about 6040 BC and after about AD 9840 the days are named through
// whole cycles of the calendar.
TEST_F(ReverseConversion, FindsSampledDaysOfTheYears15000To4714BC) {
  long days = 0;
  EXPECT_EQ(RoundTrip(-15000, -4714, 379, &days), "");
  EXPECT_GT(days, 9000);
}

TEST_F(ReverseConversion, FindsSampledDaysAfterTheYear9999) {
  long days = 0;
  EXPECT_EQ(RoundTrip(10000, 20000, 379, &days), "");
  EXPECT_GT(days, 9000);
}

}  // namespace
}  // namespace quorvantel::engine
