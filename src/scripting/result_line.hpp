#pragma once
// One line of the scripting forms' output: the three texts the form shows
// for a Miladi date, joined by tabs.

#include <string>

#include "engine/calendar.hpp"

namespace quorvantel::scripting {

// Converts the Miladi date as the form does (mean lunar lengths set, then
// ConvertToHegira and WeekdayOf) and appends the Miladi text, a tab, the
// weekday name, a tab, the Hegira text and a line feed to `line`. A fault of
// the conversion propagates and leaves `line` unchanged.
void AppendResultLine(std::string& line, engine::Calendar& calendar, engine::DateTriple miladi);

}  // namespace quorvantel::scripting
