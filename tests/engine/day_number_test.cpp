#include "engine/day_number.hpp"

#include <gtest/gtest.h>

#include "every_day.hpp"
#include "fault_matchers.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

struct DayNumberCase {
  DateTriple date;
  Real day_number;
  DateTriple back;  // DateOfDayNumber of the day number
};

const DayNumberCase kDayNumberCases[] = {
    {{1, 1, 1900}, 0.5f, {1, 1, 1900}},           {{31, 12, 1899}, -0.5f, {31, 12, 1899}},
    {{1, 1, 2000}, 36524.5f, {1, 1, 2000}},       {{29, 2, 2000}, 36583.5f, {29, 2, 2000}},
    {{1, 3, 2000}, 36584.5f, {1, 3, 2000}},       {{15, 10, 1582}, -115859.5f, {15, 10, 1582}},
    {{4, 10, 1582}, -115860.5f, {4, 10, 1582}},   {{5, 10, 1582}, -115859.5f, {15, 10, 1582}},
    {{14, 10, 1582}, -115850.5f, {24, 10, 1582}}, {{1, 1, 1}, -693596.5f, {1, 1, 1}},
    {{1, 1, 0}, -693962.5f, {1, 1, -1}},          {{1, 1, -1}, -693962.5f, {1, 1, -1}},
    {{1, 1, -4713}, -2415020.5f, {1, 1, -4713}},  {{0, 1, 2000}, 36523.5f, {31, 12, 1999}},
    {{1, 0, 2000}, 36493.5f, {1, 12, 1999}},      {{1, 13, 1999}, 36524.5f, {1, 1, 2000}},
    {{32, 12, 1999}, 36524.5f, {1, 1, 2000}},     {{1.5f, 1, 1900}, 1.0f, {1.5f, 1, 1900}},
};

void ExpectSameDate(const DateTriple& actual, const DateTriple& expected) {
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.year, expected.year);
}

TEST(DayNumber, TableOfDatesAndBack) {
  for (const DayNumberCase& c : kDayNumberCases) {
    SCOPED_TRACE(::testing::Message() << c.date.day << "." << c.date.month << "." << c.date.year);
    const Real day_number = DayNumberOfDate(c.date.day, c.date.month, c.date.year);
    EXPECT_EQ(day_number, c.day_number);
    ExpectSameDate(DateOfDayNumber(day_number), c.back);
  }
}

TEST(DayNumber, ImpossibleDateBeyondTheYear9999) {
  ExpectSameDate(DateOfDayNumber(3151371.5f), {31, 2, 10529});
}

// Beyond magnitude 2^23 a binary32 holds no halves. There the year's start
// 365.25 × c + 0.75 can fall half-way between two whole numbers, and its
// rounding to a Real (to even) may go down, where 0.750001 always goes up.
// With 0.75 these day numbers would give the day after: 27 February -21074
// and 2 March 24870.
TEST(DayNumber, FarYearsWhereTheYearStartOffsetDecides) {
  ExpectSameDate(DateOfDayNumber(-8390818.0f), {26, 2, -21074});
  ExpectSameDate(DateOfDayNumber(8389681.0f), {1, 3, 24870});
}

TEST(DayNumber, HugeYearOverflows) {
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, 1e36f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, -1e36f); }), error::kOverflow);
  EXPECT_EQ(FaultOf([] { DayNumberOfDate(1, 1, 1e30f); }), std::nullopt);
}

}  // namespace
}  // namespace quorvantel::engine
