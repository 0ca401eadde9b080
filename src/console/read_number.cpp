/*
 * Prompts for a line, edits it and has NumberFromLine judge it, starting again with an empty line
 * until the outcome is a number. A fault raised while editing passes straight through the loop.
 */
#include "console/read_number.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/line_editor.hpp"
#include "engine/error_messages.hpp"
#include "numbers/number_reading.hpp"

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
    const numbers::NumberReading reading = numbers::NumberFromLine(line);
    if (reading.outcome == numbers::ReadOutcome::kNumber) return reading.value;

    console.NewLine();
    const std::string_view reason = numbers::RefusalReason(reading.outcome);
    // The reason can be the redo text itself, which would otherwise appear twice; other reasons
    // get a row of their own above it.
    if (reason != numbers::kRedoFromStart) {
      PutText(console, reason);
      console.NewLine();
    }
    PutText(console, numbers::kRedoFromStart);
    console.NewLine();
  }
}

}  // namespace quorvantel::console
