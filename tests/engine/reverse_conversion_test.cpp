#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "weekday_printer.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

using engine::DateTriple;

std::string Show(const DateTriple& date) {
  return std::to_string(static_cast<long>(date.day)) + "/" +
         std::to_string(static_cast<long>(date.month)) + "/" +
         std::to_string(static_cast<long>(date.year));
}

// Walks the civil days of historical years `first` to `last` (no year 0) by
// month lengths alone: Julian leap years before 1582, the ten days after
// 4 October 1582 left out, Gregorian leap years from then on.
void ForEachCivilDay(int first, int last, int step,
                     const std::function<void(const DateTriple&)>& visit) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int count = 0;
  for (int year = first; year <= last; ++year) {
    if (year == 0) continue;
    const int astronomical = year < 0 ? year + 1 : year;
    const bool leap =
        year < 1582 ? astronomical % 4 == 0 : (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int month = 1; month <= 12; ++month) {
      const int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
      for (int day = 1; day <= length; ++day) {
        if (year == 1582 && month == 10 && day > 4 && day < 15) continue;
        if (count++ % step == 0) {
          visit({static_cast<float>(day), static_cast<float>(month), static_cast<float>(year)});
        }
      }
    }
  }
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

TEST_F(ReverseConversion, FindsEveryMatchInOrder) {
  struct Case {
    DateTriple hegira;
    std::vector<DateTriple> miladi;
  };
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
    converter_.MiladiDatesOf({1, 1, 1e30f});
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kOverflow);
  }
}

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
