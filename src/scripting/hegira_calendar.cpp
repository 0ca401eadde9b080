/*
 * Builds the list of calendar entries once, on first use, by expanding calendars.inc into a call
 * of each entry's function. The default, the lookup and the names all read that list, so the
 * file's first line sets the default.
 */
#include "scripting/hegira_calendar.hpp"

namespace quorvantel::scripting {

const std::vector<const CalendarEntry*>& Calendars() {
  static const std::vector<const CalendarEntry*> entries = {
#define QV_CALENDAR(function) &function(),
#include "scripting/calendars.inc"
#undef QV_CALENDAR
  };
  return entries;
}

const CalendarEntry& DefaultCalendar() { return *Calendars().front(); }

const CalendarEntry* FindCalendar(std::string_view name) {
  for (const CalendarEntry* entry : Calendars()) {
    if (entry->name == name) return entry;
  }
  return nullptr;
}

std::vector<std::string_view> CalendarNames() {
  std::vector<std::string_view> names;
  for (const CalendarEntry* entry : Calendars()) names.push_back(entry->name);
  return names;
}

}  // namespace quorvantel::scripting
