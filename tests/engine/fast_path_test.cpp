// The fast path of the conversion against the straightforward computation:
// both must give the same bits everywhere the engine is used.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/calendar.hpp"
#include "every_day.hpp"

namespace quorvantel::engine {
namespace {

std::uint32_t BitsOf(Real value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Every whole-numbered day 0 to 31 of every month of the years −4713 to 9999
// (year 0 included), which holds every day of those years and every input
// that the fast path takes in integer arithmetic: the same Hegira date and
// the same recorded Julian date, bit for bit.
class EveryDayConversion : public ::testing::TestWithParam<int> {};

TEST_P(EveryDayConversion, MatchesTheStraightforwardComputation) {
  Calendar fast;
  Calendar slow;
  int failures = 0;
  const int first_year = testing::FirstYearOfBlock(GetParam());
  const int last_year = testing::LastYearOfBlock(GetParam());
  for (int year = first_year; year <= last_year; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        const Real d = static_cast<Real>(day), m = static_cast<Real>(month), y = static_cast<Real>(year);
        PrepareConversion(fast);
        PrepareConversion(slow);
        const DateTriple a = ConvertToHegira(fast, d, m, y);
        const DateTriple b = reference::ConvertToHegira(slow, d, m, y);
        const bool same = BitsOf(a.day) == BitsOf(b.day) && BitsOf(a.month) == BitsOf(b.month) &&
                          BitsOf(a.year) == BitsOf(b.year) &&
                          BitsOf(fast.recorded_julian_date) == BitsOf(slow.recorded_julian_date);
        if (!same && ++failures <= 10) ADD_FAILURE() << day << "." << month << "." << year;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

// Fractional days, days and months out of range and far years take the
// general path; a sample of them must agree as well.
TEST(GeneralConversion, MatchesTheStraightforwardComputation) {
  const Real days[] = {-40, -1, 0.5f, 1.25f, 15, 29.75f, 32, 61, 400};
  const Real months[] = {-13, 0, 1.5f, 6, 13, 25};
  const Real years[] = {-700000, -25000, -4714, -4713, -1, 0, 0.5f, 1582, 1582.5f, 2023,
                        9999, 10000, 24000, 150000, 1e6f};
  Calendar fast;
  Calendar slow;
  for (const Real d : days) {
    for (const Real m : months) {
      for (const Real y : years) {
        PrepareConversion(fast);
        PrepareConversion(slow);
        const DateTriple a = ConvertToHegira(fast, d, m, y);
        const DateTriple b = reference::ConvertToHegira(slow, d, m, y);
        EXPECT_TRUE(BitsOf(a.day) == BitsOf(b.day) && BitsOf(a.month) == BitsOf(b.month) &&
                    BitsOf(a.year) == BitsOf(b.year) &&
                    BitsOf(fast.recorded_julian_date) == BitsOf(slow.recorded_julian_date))
            << d << "." << m << "." << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(YearBlocks, EveryDayConversion, ::testing::Range(0, testing::kYearBlocks));

}  // namespace
}  // namespace quorvantel::engine
