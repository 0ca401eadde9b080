/*
 * Finds a set of names by its option name and picks month and weekday names from the chosen set's
 * tables. Both lookups turn a number counted from 1 into an index counted from 0.
 */
#include "formats/names.hpp"

#include <cstddef>

namespace quorvantel::formats {

namespace {

struct NamedSet {
  std::string_view name;
  NameSet set;
};

constexpr NamedSet kSets[] = {
    {"form", NameSet::kForm},
    {"latin", NameSet::kLatin},
    {"arabic", NameSet::kArabic},
};

// The form's weekday table, loaded once (safely from several threads).
const engine::WeekdayTable& FormWeekdays() {
  static const engine::WeekdayTable table = [] {
    engine::WeekdayTable loaded;
    engine::LoadWeekdayTable(loaded);
    return loaded;
  }();
  return table;
}

}  // namespace

std::optional<NameSet> FindNameSet(std::string_view name) {
  for (const NamedSet& entry : kSets) {
    if (entry.name == name) return entry.set;
  }
  return std::nullopt;
}

std::vector<std::string_view> NameSetNames() {
  std::vector<std::string_view> names;
  for (const NamedSet& entry : kSets) names.push_back(entry.name);
  return names;
}

std::string_view MonthName(NameSet names, const engine::HegiraDate& hegira) {
  const engine::Real month = hegira.month;
  // The range test is negated so that NaN, which fails both comparisons, is refused too, and it
  // comes first because casting a float outside int's range is undefined. Month 9 gives index 8,
  // "Ramadan"; 9.5 truncates to 9, differs and gives an empty name.
  if (!(month >= 1 && month <= 12) || month != static_cast<engine::Real>(static_cast<int>(month))) {
    return {};
  }
  const std::size_t index = static_cast<std::size_t>(month) - 1;
  return names == NameSet::kArabic ? kArabicMonthNames[index] : kLatinMonthNames[index];
}

std::string_view WeekdayName(NameSet names, engine::Weekday weekday) {
  // The enumerators must run from 1 for Sunday to 7 for Saturday to match table entries 0 to 6.
  const std::size_t index = static_cast<std::size_t>(weekday) - 1;
  switch (names) {
    case NameSet::kLatin:
      return kLatinWeekdayNames[index];
    case NameSet::kArabic:
      return kArabicWeekdayNames[index];
    case NameSet::kForm:
      break;
  }
  return engine::WeekdayName(FormWeekdays(), weekday);
}

}  // namespace quorvantel::formats
