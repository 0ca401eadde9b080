#pragma once
// The sets of names of the months, the weekdays and the feasts that the
// scripting form shows: one table (name_sets.inc) of sets, each a {name,
// months, weekdays, ..., feasts} entry defined in a file of its own
// (latin_names.cpp, arabic_names.cpp, form_names.cpp). The formats, the
// month views, the options, their help and the shell completion all read
// the sets from that table:
//   form    the weekday names the form shows ("FRIDAY"), the months in Latin
//           letters (the form names no month, so this set borrows them),
//           the feasts in English ("Eid al-Fitr");
//   latin   months, weekdays and feasts in Latin letters ("Ramadan",
//           "al-Jum'ah", "'Id al-Fitr");
//   arabic  months, weekdays and feasts in Arabic script, UTF-8.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/date_triple.hpp"
#include "engine/weekday.hpp"
#include "formats/feast_days.hpp"

namespace quorvantel::formats {

// Entries 0 to 11: Muharram to Dhu al-Hijjah, or January to December.
using MonthNames = std::array<std::string_view, 12>;
// Entries 0 to 6: Sunday to Saturday.
using WeekdayNames = std::array<std::string_view, 7>;

struct NameSet {
  std::string_view name;       // as --names takes it
  MonthNames months;           // the Hegira months
  WeekdayNames weekdays;       // the weekdays in full
  WeekdayNames weekday_heads;  // the month views' column heads, at most two characters each
  MonthNames miladi_months;    // the Miladi months, in the month views' headings
  FeastNames feasts;           // the feasts of kFeastDays, under the month views' grids
  // The form's own texts: the text and iso formats then show the form's
  // weekday and no month name.
  bool form = false;
};

// The English names of the Miladi months, "January" to "December".
extern const MonthNames kEnglishMiladiMonthNames;

// The function of each set, one per line of name_sets.inc.
#define QV_NAME_SET(function) const NameSet& function();
#include "formats/name_sets.inc"
#undef QV_NAME_SET

// The set of names when none is chosen: "form".
const NameSet& DefaultNameSet();

// The set of that name, or nullptr when there is none.
const NameSet* FindNameSet(std::string_view name);

// The names of the sets, in the order of name_sets.inc.
std::vector<std::string_view> NameSetNames();

// The name of the month of `hegira` (whole, 1 to 12); empty for any other
// month value, which only a leniently read date can give.
std::string_view MonthName(const NameSet& names, const engine::HegiraDate& hegira);

std::string_view WeekdayName(const NameSet& names, engine::Weekday weekday);

}  // namespace quorvantel::formats
