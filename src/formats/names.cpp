/*
 * Collects the functions listed in name_sets.inc into one constant table that serves the default,
 * the lookup by name and the list of names, and picks a set's entry for a month or weekday.
 */
#include "formats/names.hpp"

#include <cstddef>

namespace quorvantel::formats {

namespace {

using SetFunction = const NameSet& (*)();

#define QV_NAME_SET(function) function,
constexpr SetFunction kSets[] = {
#include "formats/name_sets.inc"
};
#undef QV_NAME_SET

}  // namespace

const MonthNames kEnglishMiladiMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// The first line of name_sets.inc decides the default, so its order matters.
const NameSet& DefaultNameSet() { return kSets[0](); }

const NameSet* FindNameSet(std::string_view name) {
  for (const SetFunction set : kSets) {
    if (set().name == name) return &set();
  }
  return nullptr;
}

std::vector<std::string_view> NameSetNames() {
  std::vector<std::string_view> names;
  for (const SetFunction set : kSets) names.push_back(set().name);
  return names;
}

std::string_view MonthName(const NameSet& names, const engine::HegiraDate& hegira) {
  const engine::Real month = hegira.month;
  // The negated range test also turns away NaN and runs before the cast to int, which is undefined
  // for values out of range; 1.5 fails the second test.
  if (!(month >= 1 && month <= 12) || month != static_cast<engine::Real>(static_cast<int>(month))) {
    return {};
  }
  return names.months[static_cast<std::size_t>(month) - 1];
}

std::string_view WeekdayName(const NameSet& names, engine::Weekday weekday) {
  return names.weekdays[static_cast<std::size_t>(weekday) - 1];
}

}  // namespace quorvantel::formats
