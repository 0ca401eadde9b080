// The engine's face: one call gives the Hegira date, the weekday and the
// Julian date of a Miladi date, and what it gives depends on that date alone.

#include "engine/conversion.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "fault_matchers.hpp"
#include "support/same_bits.hpp"
#include "weekday_printer.hpp"

namespace quorvantel::engine {
namespace {

using testing::FaultOf;

using ::quorvantel::testing::BitsOf;
using ::quorvantel::testing::SameBits;

bool SameConversion(const Conversion& a, const Conversion& b) {
  return SameBits(a.hegira, b.hegira) && a.weekday == b.weekday &&
         SameBits(a.julian_date, b.julian_date);
}

struct Case {
  MiladiDate miladi;
  HegiraDate hegira;
  Weekday weekday;
  Real julian_date;
};

// The weekday and the Julian date are those of the entered day, also where
// the conversion computes the day before (31.12.9999, 18.4.1901, 1.1.1900)
// or its search steps back to an earlier date.
const Case kCases[] = {
    {{5, 3, 2024}, {25, 8, 1445}, Weekday::kTuesday, 2460374.5f},
    {{15, 3, 2024}, {5, 9, 1445}, Weekday::kFriday, 2460384.5f},
    {{1, 1, 1900}, {30, 8, 1317}, Weekday::kMonday, 2415020.5f},
    {{18, 4, 1901}, {29, 12, 1318}, Weekday::kThursday, 2415492.5f},
    {{31, 12, 9999}, {29, 3, 9666}, Weekday::kFriday, 5373483.5f},
    {{1, 1, 1}, {18, 5, -641}, Weekday::kSaturday, 1721423.5f},
    {{1.5f, 1, 2000}, {24.5f, 9, 1420}, Weekday::kSunday, 2451545.0f},
};

TEST(Convert, GivesTheHegiraDateTheWeekdayAndTheJulianDate) {
  Converter converter;
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.miladi.day << "." << c.miladi.month << "." << c.miladi.year);
    const Conversion conversion = converter.Convert(c.miladi);
    EXPECT_EQ(BitsOf(conversion.miladi.day), BitsOf(c.miladi.day));
    EXPECT_EQ(conversion.miladi.month, c.miladi.month);
    EXPECT_EQ(conversion.miladi.year, c.miladi.year);
    EXPECT_TRUE(
        SameConversion(conversion, Conversion{c.miladi, c.hegira, c.weekday, c.julian_date}))
        << conversion.hegira.day << "." << conversion.hegira.month << "." << conversion.hegira.year
        << " " << ::testing::PrintToString(conversion.weekday) << " JD " << conversion.julian_date;
  }
}

// Converting 15.3.2024 and then 16.3.2024 on one calendar without clearing
// the Julian-date flag in between names FRIDAY twice; the converter clears it
// itself.
TEST(Convert, TheNextDayGetsItsOwnWeekday) {
  Converter converter;
  EXPECT_EQ(converter.Convert({15, 3, 2024}).weekday, Weekday::kFriday);
  EXPECT_EQ(converter.Convert({16, 3, 2024}).weekday, Weekday::kSaturday);
  EXPECT_EQ(converter.Convert({16, 3, 2024}).julian_date, 2460385.5f);
}

// Forwards, backwards, and with conversions that end in a fault in between:
// every result is the one a new converter gives for that date alone.
TEST(Convert, NothingConvertedBeforeChangesAResult) {
  std::vector<MiladiDate> dates;
  for (const Case& c : kCases) dates.push_back(c.miladi);
  for (int day = 1; day <= 31; ++day) dates.push_back({static_cast<Real>(day), 1, 2023});
  dates.push_back({0.25f, 13, -4713});
  dates.push_back({400, -13, 150000});

  std::vector<Conversion> alone;
  for (const MiladiDate& date : dates) alone.push_back(Converter{}.Convert(date));

  Converter converter;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t n = 0; n < dates.size(); ++n) {
      const std::size_t i = round == 0 ? n : dates.size() - 1 - n;
      EXPECT_TRUE(SameConversion(converter.Convert(dates[i]), alone[i]))
          << "round " << round << ", date " << i;
      // A year so large that a stored value overflows.
      EXPECT_EQ(FaultOf([&] { converter.Convert({1, 1, 1e30f}); }), error::kOverflow);
    }
  }
}

}  // namespace
}  // namespace quorvantel::engine
