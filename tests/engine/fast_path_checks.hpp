#pragma once
// The fast path of the conversion held to the straightforward computation,
// date by date: what the quick samples and the long walks check.

#include <gtest/gtest.h>

#include "engine/calendar.hpp"
#include "engine/conversion.hpp"
#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine::testing {

using ::quorvantel::testing::BitsOf;
using ::quorvantel::testing::SameBits;

// Converts the date on both paths, and through a Converter: the same Hegira
// date and the same recorded Julian date, bit for bit, and the Converter's
// weekday that of the week arithmetic for that Julian date.
inline bool ConvertsAlike(Calendar& fast, Calendar& slow, Real day, Real month, Real year) {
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
inline void ExpectEveryWholeDayAlike(int first_year, int last_year,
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

}  // namespace quorvantel::engine::testing
