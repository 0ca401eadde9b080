#pragma once
// Fields shared by the machine-read formats (iso, json, csv): numbers and
// dates written so that other programs read them back.

#include <string>
#include <string_view>

#include "engine/date_triple.hpp"

namespace quorvantel::formats {

// A whole number as decimal digits, any other finite value in the shortest
// text that reads back to the same binary32 ("1.5", "1e+30"); "null" for a
// value that is not finite.
void AppendNumber(std::string& out, engine::Real value);

// YYYY-MM-DD of a Hegira date: the year with at least four digits and a "-"
// before a negative one, the month and the day with two. A date with a field
// that is not a whole number (only a leniently read date has one) gets no
// such text: it is written D/M/Y, each field as AppendNumber writes it.
void AppendIsoDate(std::string& out, const engine::DateTriple& date);

// The ISO 8601 date of a Miladi day: the same day in the proleptic Gregorian
// calendar, the year astronomical (0000 is 1 BC, -0001 the year before) with
// four digits and a sign beyond them ("-4713", "+10000"). A date that is no
// real day (only a leniently read date) is written D/M/Y as entered.
void AppendIsoMiladiDate(std::string& out, const engine::MiladiDate& miladi);

// True when `miladi` is a real day, which AppendIsoMiladiDate writes in
// ISO 8601.
bool HasIsoDate(const engine::MiladiDate& miladi);

// DD/MM/YYYY of a whole date, as the text format writes one: the day and
// the month with two digits, the year as it is ("28/06/874").
std::string SlashedDateText(int day, int month, int year);

// "julian" or "gregorian": the calendar the engine reads the Miladi date in
// (the Julian calendar before 15 October 1582).
std::string_view CalendarName(const engine::MiladiDate& miladi);

}  // namespace quorvantel::formats
