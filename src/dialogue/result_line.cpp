#include "dialogue/result_line.hpp"

#include "dialogue/date_text.hpp"

namespace quorvantel::dialogue {

void AppendResultLine(std::string& line, engine::Calendar& calendar, engine::DateTriple miladi) {
  engine::PrepareConversion(calendar);
  const engine::DateTriple hegira =
      engine::ConvertToHegira(calendar, miladi.day, miladi.month, miladi.year);
  const std::string_view weekday = engine::WeekdayOf(calendar);
  // Both texts are built before anything is appended, so a fault leaves the
  // output as it was.
  const std::string miladi_text = DateText(miladi.day, miladi.month, miladi.year, kMiladiPad);
  const std::string hegira_text = DateText(hegira.day, hegira.month, hegira.year, kHegiraPad);
  line += miladi_text;
  line += '\t';
  line += weekday;
  line += '\t';
  line += hegira_text;
  line += '\n';
}

}  // namespace quorvantel::dialogue
