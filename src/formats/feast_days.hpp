#pragma once
// The feast days of the Hegira year that the month views name, one entry a
// feast in the order of the year. Each set of names (names.hpp) names them
// in the same order.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quorvantel::formats {

struct FeastDay {
  int day;
  int month;  // 1 Muharram to 12 Dhu al-Hijjah
};

inline constexpr std::array<FeastDay, 6> kFeastDays = {{
    {1, 1},    // the new year
    {10, 1},   // Ashura
    {12, 3},   // the Prophet's birthday
    {1, 9},    // the start of Ramadan
    {1, 10},   // Eid al-Fitr
    {10, 12},  // Eid al-Adha
}};

// A set's names of the feasts, entry by entry of kFeastDays.
using FeastNames = std::array<std::string_view, kFeastDays.size()>;

// The entry of kFeastDays for that Hegira day and month, if it is a feast.
constexpr std::optional<std::size_t> FeastOf(int day, int month) {
  for (std::size_t index = 0; index < kFeastDays.size(); ++index) {
    if (kFeastDays[index].day == day && kFeastDays[index].month == month) return index;
  }
  return std::nullopt;
}

}  // namespace quorvantel::formats
