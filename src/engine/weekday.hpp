#pragma once
// Weekdays: the weekday of a Julian date, and the weekday table whose names
// the program shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine {

// Numbered as the entries of the weekday table.
enum class Weekday : std::uint8_t {
  kSunday = 1,
  kMonday,
  kTuesday,
  kWednesday,
  kThursday,
  kFriday,
  kSaturday,
};

// Entries 1 to 7 hold the names of kSunday to kSaturday; entry 0 stays empty.
using WeekdayTable = std::array<std::string, 8>;

// Fills entries 1 to 7 from the weekday data list: "SUNDAY" to "SATURDAY".
void LoadWeekdayTable(WeekdayTable& table);

inline std::string_view WeekdayName(const WeekdayTable& table, Weekday weekday) {
  return table[static_cast<std::size_t>(weekday)];
}

// The weekday of the day that holds `julian_date`; the midnight at Julian
// Date 0.5 began a Tuesday. Raises "Overflow" for a Julian date that is not
// a finite number.
Weekday WeekdayOf(Real julian_date);

// The same weekday by the week arithmetic for every Julian date: what
// WeekdayOf's own path for midnights is held to, and measured against.
Weekday GeneralWeekdayOf(Real julian_date);

}  // namespace quorvantel::engine
