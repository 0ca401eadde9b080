#pragma once
// The weekday of Julian dates against the week arithmetic, many at a time.

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/weekday.hpp"

namespace quorvantel::engine::testing {

// WeekdayOf picks the weekday of a midnight below 2^23 in magnitude straight
// from ⌊JD⌋ mod 7; it must be the week arithmetic's weekday for every one of
// them, and every other Julian date must take the arithmetic.
inline std::size_t CountDifferences(const std::vector<Real>& julian_dates) {
  std::size_t differences = 0;
  for (const Real julian_date : julian_dates) {
    const Weekday fast = WeekdayOf(julian_date);
    const Weekday general = GeneralWeekdayOf(julian_date);
    if (fast != general && ++differences <= 10) {
      ADD_FAILURE() << "JD " << julian_date << " (bits "
                    << std::bit_cast<std::uint32_t>(julian_date) << "): " << static_cast<int>(fast)
                    << " against " << static_cast<int>(general);
    }
  }
  return differences;
}

}  // namespace quorvantel::engine::testing
