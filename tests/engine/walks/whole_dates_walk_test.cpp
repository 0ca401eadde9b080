// Every whole-numbered date of the integer path's years counts its midnight
// as its day number does.

// The integer day numbers of whole-numbered dates against DayNumberOfDate.

#include "engine/whole_dates.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/day_number.hpp"
#include "engine/every_day.hpp"

#include "engine/whole_dates_checks.hpp"

namespace quorvantel::engine {
namespace {

using testing::ExpectCountsOfEveryWholeDay;

class EveryWholeDate : public ::testing::TestWithParam<int> {};

TEST_P(EveryWholeDate, CountsItsMidnightAsDayNumberOfDate) {
  const testing::YearRange block = testing::BlockOf(testing::kWholeDateYears, GetParam());
  ExpectCountsOfEveryWholeDay(block.first, block.last);
}

INSTANTIATE_TEST_SUITE_P(YearBlocks, EveryWholeDate,
                         ::testing::Range(0, testing::BlockCount(testing::kWholeDateYears)));

}  // namespace
}  // namespace quorvantel::engine
