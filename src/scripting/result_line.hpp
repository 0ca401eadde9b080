#pragma once
// One line of the scripting forms' output: the three texts the form shows
// for a Miladi date, joined by tabs.

#include <string>

#include "engine/conversion.hpp"

namespace quorvantel::scripting {

// Appends the Miladi text, a tab, the weekday name, a tab, the Hegira text
// and a line feed to `line`.
void AppendResultLine(std::string& line, const engine::Conversion& conversion,
                      const engine::WeekdayTable& weekdays);

}  // namespace quorvantel::scripting
