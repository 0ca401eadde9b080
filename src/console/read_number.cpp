#include "console/read_number.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/error_messages.hpp"
#include "console/line_editor.hpp"
#include "console/number_reading.hpp"

namespace quorvantel::console {

namespace {

void PutText(Console& console, std::string_view text) {
  for (const char c : text) console.PutChar(static_cast<std::uint8_t>(c));
}

}  // namespace

std::string EditLine(Console& console) { return LineEditor(console).Run(); }

float ReadNumber(Console& console) {
  for (;;) {
    PutText(console, "? ");
    const std::string line = EditLine(console);
    console.NewLine();
    const NumberReading reading = NumberFromLine(line);
    if (reading.outcome == ReadOutcome::kNumber) return reading.value;

    console.NewLine();
    if (reading.outcome == ReadOutcome::kOverflow) {
      PutText(console, "Overflow");
      console.NewLine();
    } else if (reading.outcome == ReadOutcome::kTypeMismatch) {
      PutText(console, "Type mismatch");
      console.NewLine();
    }
    PutText(console, "Redo from start");
    console.NewLine();
  }
}

}  // namespace quorvantel::console
