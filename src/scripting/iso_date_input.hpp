#pragma once
// A DATE written as ISO 8601 writes a day, YYYY-MM-DD, as the scripting form
// takes it beside day/month/year.

#include <string>
#include <string_view>

#include "engine/date_triple.hpp"

namespace quorvantel::scripting {

// What a text that is no date is told: the two ways of writing one.
inline constexpr std::string_view kExpectedDate = "expected DAY/MONTH/YEAR or YYYY-MM-DD";

struct IsoDateInput {
  bool iso = false;           // the text has the shape YYYY-MM-DD
  engine::DateTriple date{};  // the date, when iso and no problem
  std::string problem;        // why the date is no day, when iso
};

// `text` (blanks and tabs around it allowed) as YYYY-MM-DD: a year of four
// digits or more with an optional sign, a month and a day of two digits.
// For a Miladi date it is a day of the proleptic Gregorian calendar, the
// years astronomical, given back as the program's calendar dates it (Julian
// before 15 October 1582, no year 0); for a Hegira date, its year, month and
// day as they are. The year has at most six digits.
IsoDateInput ReadIsoDate(std::string_view text, bool hegira);

}  // namespace quorvantel::scripting
