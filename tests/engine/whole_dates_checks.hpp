#pragma once
// The integer count of a date's midnight against its day number.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/day_number.hpp"
#include "engine/every_day.hpp"
#include "engine/whole_dates.hpp"

namespace quorvantel::engine::testing {

// MidnightCount is DayNumberOfDate + 0.5 for every whole day 0 to 31 of every
// month of the years.
inline void ExpectCountsOfEveryWholeDay(int first_year, int last_year) {
  int failures = 0;
  for (int year = first_year; year <= last_year; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        const Real day_number = DayNumberOfDate(static_cast<Real>(day), static_cast<Real>(month),
                                                static_cast<Real>(year));
        if (static_cast<Real>(MidnightCount(day, month, year)) - 0.5f != day_number &&
            ++failures <= 10) {
          ADD_FAILURE() << day << "." << month << "." << year;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace quorvantel::engine::testing
