/*
 * Checks the search from a Hegira date back to the Miladi dates that convert to it. A search may
 * give no date, one, or two, and two come in calendar order. Each match carries its full
 * conversion, which is held against a forward conversion of the expected date. Input that matches
 * nothing yields an empty list, while a finite year too large to count raises an overflow fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "weekday_printer.hpp"

namespace quorvantel::engine {
namespace {

using engine::DateTriple;

// Drops fractions, so a day of 1.5 prints as 1; used for failure messages.
std::string Show(const DateTriple& date) {
  return std::to_string(static_cast<long>(date.day)) + "/" +
         std::to_string(static_cast<long>(date.month)) + "/" +
         std::to_string(static_cast<long>(date.year));
}

class ReverseConversion : public ::testing::Test {
 protected:
  // New for each test, but shared by all searches within one, so a result that depended on an
  // earlier search could show up.
  Converter converter_;
};

TEST_F(ReverseConversion, FindsEveryMatchInOrder) {
  struct Case {
    DateTriple hegira;
    std::vector<DateTriple> miladi;
  };
  // 17/9/990 and 18/9/990 are neighbours although their Miladi dates jump from 4 to 15 October
  // 1582.
  const Case cases[] = {
      {{25, 8, 1445}, {{5, 3, 2024}}},
      {{5, 9, 1445}, {{15, 3, 2024}}},
      {{24, 9, 1420}, {{1, 1, 2000}}},
      {{30, 8, 1317}, {{1, 1, 1900}}},
      {{29, 12, 1318}, {{18, 4, 1901}}},
      {{30, 2, 1445}, {{15, 9, 2023}}},
      {{18, 9, 990}, {{15, 10, 1582}}},
      {{17, 9, 990}, {{4, 10, 1582}}},
      {{1, 1, 1}, {{15, 7, 622}}},
      {{18, 5, -641}, {{1, 1, 1}}},
      {{6, 5, -642}, {{1, 1, -1}}},
      {{29, 3, 9666}, {{31, 12, 9999}}},
      // Two days apart: the day after the second new moon is the 31st, shown
      // as the 2nd.
      {{2, 3, 300}, {{14, 10, 912}, {16, 10, 912}}},
      // A month apart: the mean month turned over before the computed one.
      {{28, 6, 874}, {{3, 12, 1469}, {1, 1, 1470}}},
      {{29, 6, 874}, {{4, 12, 1469}, {2, 1, 1470}}},
  };
  for (const Case& c : cases) {
    const std::vector<Conversion> found = converter_.MiladiDatesOf(c.hegira);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(found.size(), c.miladi.size()) << Show(c.hegira);
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_TRUE(SameDate(found[i].miladi, c.miladi[i]))
          << Show(c.hegira) << " match " << i << ": " << Show(found[i].miladi);
      // Each match comes with its whole conversion, as Convert gives it.
      const Conversion forward = Converter{}.Convert(c.miladi[i]);
      EXPECT_TRUE(SameDate(found[i].hegira, c.hegira));
      EXPECT_EQ(found[i].weekday, forward.weekday) << Show(c.miladi[i]);
      EXPECT_EQ(found[i].julian_date, forward.julian_date) << Show(c.miladi[i]);
    }
  }
}

TEST_F(ReverseConversion, ValuesNoConversionGivesHaveNoMatch) {
  // Covers fractions, months outside 1 to 12, days below 1, the year 0 and an infinite year, which
  // gives an empty list and no fault.
  const DateTriple impossible[] = {
      {1, 13, 1445}, {1, 0, 1445},  {1.5f, 1, 1445}, {1, 1.5f, 1445},          {1, 1, 1445.5f},
      {0, 1, 1445},  {-3, 1, 1445}, {1, 1, 0},       {1, 1, __builtin_inff()},
  };
  for (const DateTriple& hegira : impossible) {
    EXPECT_TRUE(converter_.MiladiDatesOf(hegira).empty()) << Show(hegira);
  }
}

TEST_F(ReverseConversion, AYearBeyondTheDayCountOverflows) {
  try {
    // Floats this large are whole numbers, so the year cannot be turned away for having a
    // fraction.
    converter_.MiladiDatesOf({1, 1, 1e30f});
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kOverflow);
  }
}

}  // namespace
}  // namespace quorvantel::engine
