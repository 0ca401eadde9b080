#pragma once
// The terminal's answer to the cursor position request (ESC [ 6 n): the bytes
// ESC [ row ; column R, somewhere among the keys typed meanwhile.

#include <string>

#include "console/terminal.hpp"

namespace quorvantel::terminal {

// Finds the first well-formed report in `bytes`: ESC "[", 1 to 5 digits, ";",
// 1 to 5 digits, "R". When there is one, removes it from `bytes` (the keys
// around it stay, in order), sets `position` to its row and column clamped to
// the screen and returns true; otherwise leaves both alone and returns false.
bool TakeCursorReport(std::string& bytes, console::ScreenPosition& position);

}  // namespace quorvantel::terminal
