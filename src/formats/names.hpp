#pragma once
// The names of the Hegira months and of the weekdays in the scripting form's
// output, in one of three sets:
//   form    the weekday names the form shows ("FRIDAY"), the months in Latin
//           letters (the form names no month, so this set borrows them);
//   latin   months and weekdays in Latin letters ("Ramadan", "al-Jum'ah");
//   arabic  months and weekdays in Arabic script, UTF-8.
// Each set of names is a table file of its own (latin_names.cpp,
// arabic_names.cpp).

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/date_triple.hpp"
#include "engine/weekday.hpp"

namespace quorvantel::formats {

enum class NameSet { kForm, kLatin, kArabic };

// Entries 0 to 11: Muharram to Dhu al-Hijjah.
using MonthNames = std::array<std::string_view, 12>;
// Entries 0 to 6: Sunday to Saturday.
using WeekdayNames = std::array<std::string_view, 7>;

extern const MonthNames kLatinMonthNames;
extern const WeekdayNames kLatinWeekdayNames;
extern const MonthNames kArabicMonthNames;
extern const WeekdayNames kArabicWeekdayNames;

// The set of that name ("form", "latin", "arabic"), or none.
std::optional<NameSet> FindNameSet(std::string_view name);
std::vector<std::string_view> NameSetNames();

// The name of the month of `hegira` (whole, 1 to 12); empty for any other
// month value, which only a leniently read date can give.
std::string_view MonthName(NameSet names, const engine::HegiraDate& hegira);

std::string_view WeekdayName(NameSet names, engine::Weekday weekday);

}  // namespace quorvantel::formats
