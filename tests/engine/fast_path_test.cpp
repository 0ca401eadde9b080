// The fast path of the conversion against the straightforward computation
// on the years where something changes and in any order of dates.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/conversion.hpp"
#include "engine/every_day.hpp"
#include "engine/fast_path_checks.hpp"
#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using ::quorvantel::testing::BitsOf;
using ::quorvantel::testing::SameBits;

using testing::ConvertsAlike;
using testing::ExpectEveryWholeDayAlike;

// The years where something changes, for the quick runs: the ends of the
// range and the years just beyond, where binary32 begins to count 365.25 × yy
// in halves, where the date conversions of the search stop leading back to
// their day, the first and last years of the day-number round trip, the
// reform and the year after, and years far from 1900 where the search
// takes its longest detours.
TEST(SampledDayConversion, MatchesTheStraightforwardComputation) {
  const int years[] = {-21068, -21067, -21066, -11486, -11485, -11484, -6296, -6295, -4714,
                       -4713,  -1,     0,      1,      1582,   1583,   1584,  1900,  9999,
                       10000,  10092,  10093,  12000,  18000,  20000,  24865, 24866, 24867};
  for (const int year : years) {
    SCOPED_TRACE(::testing::Message() << "year " << year);
    ExpectEveryWholeDayAlike(year, year);
  }
}

// The whole-date path keeps what it last read from its tables while the next
// dates need the same (WholeDateMemo); a result must not depend on the order
// of the dates. Every whole-numbered day of a few years, backwards and in a
// shuffled order, through one calendar.
TEST(WholeDateMemo, ResultsDoNotDependOnTheOrderOfTheDates) {
  std::vector<std::array<int, 3>> dates;
  for (const int year : {-21067, -20000, -15000, -11484, -4713, 1582, 1583, 1900, 1901, 2023,
                         2024, 15000, 20000, 24866}) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) dates.push_back({day, month, year});
    }
  }
  const auto expect_alike = [](const std::vector<std::array<int, 3>>& order) {
    Calendar fast;
    Calendar slow;
    int failures = 0;
    for (const auto& [day, month, year] : order) {
      if (!ConvertsAlike(fast, slow, static_cast<Real>(day), static_cast<Real>(month),
                         static_cast<Real>(year)) &&
          ++failures <= 10) {
        ADD_FAILURE() << day << "." << month << "." << year;
      }
    }
    EXPECT_EQ(failures, 0);
  };
  std::vector<std::array<int, 3>> backwards(dates.rbegin(), dates.rend());
  expect_alike(backwards);
  std::mt19937 random(20261224);
  std::shuffle(dates.begin(), dates.end(), random);
  expect_alike(dates);
}

}  // namespace
}  // namespace quorvantel::engine
