// The form's set: the weekday names of the form's weekday table ("FRIDAY"),
// the Hegira months in Latin letters (the form names no month), and in the
// month views English weekday heads, Miladi months and feasts.

#include <cstddef>

#include "formats/names.hpp"

namespace quorvantel::formats {

namespace {

WeekdayNames Entries(const engine::WeekdayTable& table) {
  WeekdayNames names;
  for (std::size_t index = 0; index < names.size(); ++index) names[index] = table[index + 1];
  return names;
}

}  // namespace

const NameSet& FormNames() {
  static const engine::WeekdayTable weekdays = [] {
    engine::WeekdayTable loaded;
    engine::LoadWeekdayTable(loaded);
    return loaded;
  }();
  static const NameSet set = {
      "form",
      LatinNames().months,
      Entries(weekdays),
      {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
      kEnglishMiladiMonthNames,
      {"Islamic New Year", "Ashura", "Prophet's Birthday", "Start of Ramadan", "Eid al-Fitr",
       "Eid al-Adha"},
      true,
  };
  return set;
}

}  // namespace quorvantel::formats
