// The weekday table and the weekday of a Julian date.

#include "engine/weekday.hpp"

#include <cstdint>

#include "engine/constants.hpp"

namespace quorvantel::engine {
namespace {

constexpr std::string_view kWeekdayData = " SUNDAY,MONDAY,TUESDAY,WEDNESDAY,THURSDAY,FRIDAY,SATURDAY";

constexpr Wide kSeven = 7.0f;
constexpr Wide kEight = 8.0f;
constexpr Wide kMinusSeven = -7.0f;

// Reads the next item of a data list: items end at a comma; blanks, tabs and
// line feeds in front of an item and blanks at its end are not part of it.
std::string_view NextItem(std::string_view& list) {
  const std::size_t start = list.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) {
    list = {};
    return {};
  }
  list.remove_prefix(start);
  const std::size_t comma = list.find(',');
  std::string_view item = list.substr(0, comma);
  list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  const std::size_t last = item.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : item.substr(0, last + 1);
}

}  // namespace

void LoadWeekdayTable(WeekdayTable& table) {
  std::string_view list = kWeekdayData;
  for (std::size_t entry = 1; entry <= 7; ++entry) table[entry] = std::string(NextItem(list));
}

Weekday WeekdayOf(Real julian_date) {
  // A midnight, JD = n + 0.5, of magnitude below 2^23: twice JD is an odd
  // whole number, exact in binary32 and in an int32. Its week arithmetic
  // comes out as n mod 7 (the rounding of JD ÷ 7 to a Real moves the part of
  // the week by less than its distance to the next day), which picks the
  // entry straight away. Every other Julian date takes the arithmetic itself.
  if (julian_date > -0x1p23f && julian_date < 0x1p23f) {
    const Real twice = julian_date * 2.0f;
    const auto whole = static_cast<std::int32_t>(twice);
    if (static_cast<Real>(whole) == twice && (whole & 1) != 0) {
      const std::int32_t day = (whole - 1) / 2;  // n = ⌊JD⌋, exact: whole - 1 is even
      const std::int32_t day_of_week = (day % 7 + 7) % 7;
      // n mod 7 = 0 ... 6 is TUESDAY ... MONDAY.
      return static_cast<Weekday>((day_of_week + 2) % 7 + 1);
    }
  }
  return GeneralWeekdayOf(julian_date);
}

Weekday GeneralWeekdayOf(Real julian_date) {
  const Wide weeks = Store(Wide{julian_date} / kSeven);
  const Wide whole_weeks = Store(FloorReal(weeks));
  const Wide part_of_week = Store(weeks - whole_weeks);
  // The midnight at Julian Date 0.5 began a Tuesday (entry 3): the part of
  // the week counts from there.
  Real entry = Store(TruncReal(part_of_week * kSeven + kThree));
  if (entry >= kEight) entry = Store(entry + kMinusSeven);
  // The part of the week lies in [0, 1), so the entry is 1 to 7 for every
  // Julian date that gets this far.
  const int index = ToIndex(entry);
  if (index < 1 || index > 7) RaiseFault(error::kIllegalFunctionCall);
  return static_cast<Weekday>(index);
}

}  // namespace quorvantel::engine
