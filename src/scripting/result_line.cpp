#include "scripting/result_line.hpp"

#include "numbers/date_text.hpp"

namespace quorvantel::scripting {

void AppendResultLine(std::string& line, const engine::Conversion& conversion,
                      const engine::WeekdayTable& weekdays) {
  const engine::MiladiDate& miladi = conversion.miladi;
  const engine::HegiraDate& hegira = conversion.hegira;
  const std::string_view weekday = engine::WeekdayName(weekdays, conversion.weekday);
  // Both texts are built before anything is appended, so a fault leaves the
  // output as it was.
  const std::string miladi_text = numbers::DateText(miladi.day, miladi.month, miladi.year, numbers::kMiladiPad);
  const std::string hegira_text = numbers::DateText(hegira.day, hegira.month, hegira.year, numbers::kHegiraPad);
  line += miladi_text;
  line += '\t';
  line += weekday;
  line += '\t';
  line += hegira_text;
  line += '\n';
}

}  // namespace quorvantel::scripting
