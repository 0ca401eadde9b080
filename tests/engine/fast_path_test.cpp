// The fast path of the conversion against the straightforward computation:
// both must give the same bits everywhere the engine is used.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/calendar.hpp"
#include "engine/conversion.hpp"
#include "every_day.hpp"
#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using ::quorvantel::testing::BitsOf;
using ::quorvantel::testing::SameBits;

// Converts the date on both paths, and through a Converter: the same Hegira
// date and the same recorded Julian date, bit for bit, and the Converter's
// weekday that of the week arithmetic for that Julian date.
bool ConvertsAlike(Calendar& fast, Calendar& slow, Real day, Real month, Real year) {
  PrepareConversion(fast);
  PrepareConversion(slow);
  const DateTriple a = ConvertToHegira(fast, day, month, year);
  const DateTriple b = reference::ConvertToHegira(slow, day, month, year);
  static Converter converter;
  const Conversion c = converter.Convert(MiladiDate{day, month, year});
  return SameBits(a, b) && BitsOf(fast.recorded_julian_date) == BitsOf(slow.recorded_julian_date) &&
         SameBits(c.hegira, b) && BitsOf(c.julian_date) == BitsOf(slow.recorded_julian_date) &&
         c.weekday == GeneralWeekdayOf(slow.recorded_julian_date);
}

// Every whole-numbered day 0 to 31 of every month of the years, which holds
// every day of those years and every input of the years that the fast path
// takes in integer arithmetic; of a thinned walk, the years its sample takes.
void ExpectEveryWholeDayAlike(int first_year, int last_year,
                              quorvantel::testing::WalkSample sample = {}) {
  Calendar fast;
  Calendar slow;
  int failures = 0;
  for (int year = first_year; year <= last_year; ++year) {
    if (!sample.Takes(year)) continue;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        const Real d = static_cast<Real>(day), m = static_cast<Real>(month),
                   y = static_cast<Real>(year);
        if (!ConvertsAlike(fast, slow, d, m, y) && ++failures <= 10) {
          ADD_FAILURE() << day << "." << month << "." << year;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Every year of the integer fast path, −21067 to 24866 (year 0 included).
class EveryDayConversion : public ::testing::TestWithParam<int> {};

TEST_P(EveryDayConversion, MatchesTheStraightforwardComputation) {
  const testing::YearRange block = testing::BlockOf(testing::kWholeDateYears, GetParam());
  ExpectEveryWholeDayAlike(block.first, block.last, quorvantel::testing::TheWalkSample());
}

INSTANTIATE_TEST_SUITE_P(YearBlocks, EveryDayConversion,
                         ::testing::Range(0, testing::BlockCount(testing::kWholeDateYears)));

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

// Fractional days, days and months out of range and far years take the
// general path; a sample of them must agree as well.
TEST(GeneralConversion, MatchesTheStraightforwardComputation) {
  const Real days[] = {-40, -1, 0, 0.5f, 1.25f, 15, 29, 29.75f, 30, 31, 32, 61, 400};
  const Real months[] = {-13, 0, 1.5f, 6, 13, 25};
  const Real years[] = {-700000, -25000, -21068, -21067, -4714, -4713, -1,    -0.0f, 0,      0.5f, 1582,
                        1582.5f, 1583,   2023,   9999,   10000, 24866, 24867, 150000, 1e6f};
  Calendar fast;
  Calendar slow;
  for (const Real d : days) {
    for (const Real m : months) {
      for (const Real y : years) {
        EXPECT_TRUE(ConvertsAlike(fast, slow, d, m, y)) << d << "." << m << "." << y;
      }
    }
  }
}

// Far beyond the range the search takes up to thousands of steps and passes
// most lunations without computing their new moons; it must end on the same
// lunation after the same number of steps. On 1 January it ends by itself
// after about 2,060 steps around −700000, on a step that repeats the search
// date at −1000000 and on the step limit at −1200000; near 50000 and 230000
// it takes about ten steps.
TEST(FarConversion, MatchesTheStraightforwardComputation) {
  const Real years[] = {-1.2e6f, -1e6f, -700000, -650000, 50000, 230000};
  const Real days[] = {1, 15, 29.75f};
  const Real months[] = {1, 7};
  Calendar fast;
  Calendar slow;
  for (const Real y : years) {
    for (const Real m : months) {
      for (const Real d : days) {
        SCOPED_TRACE(::testing::Message() << d << "." << m << "." << y);
        int fast_steps = -1;
        int slow_steps = -2;
        const DateTriple a = HegiraOfDate(fast, d, m, y, &fast_steps);
        const DateTriple b = reference::HegiraOfDate(slow, d, m, y, &slow_steps);
        EXPECT_TRUE(SameBits(a, b));
        EXPECT_EQ(fast_steps, slow_steps);
        EXPECT_TRUE(ConvertsAlike(fast, slow, d, m, y));
      }
    }
  }
}

}  // namespace
}  // namespace quorvantel::engine
