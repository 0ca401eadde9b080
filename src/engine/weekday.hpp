#pragma once
// Weekdays: the weekday of a Julian date, and the weekday table whose names
// the program shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/real.hpp"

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

// WeekdayOf the Julian date of a midnight n − 0.5 + 2415020 (n a whole
// number) below 2^23, where it is exact: n + 2415019 < 2^23. The midnight
// path of WeekdayOf gives weekday (n + 2415019 + 2) mod 7 + 1 there; the
// sum is made positive by whole weeks (n is above −2^23).
constexpr bool HasWholeMidnightWeekday(int n) { return n < (1 << 23) - 2415019; }
constexpr Weekday WholeMidnightWeekday(int n) {
  return static_cast<Weekday>(static_cast<unsigned>(n + 2415021 + 7 * (1 << 21)) % 7 + 1);
}

// The same weekday by the week arithmetic for every Julian date: what
// WeekdayOf's own path for midnights is held to, and measured against.
Weekday GeneralWeekdayOf(Real julian_date);

}  // namespace quorvantel::engine
