#pragma once
// The boxed form: a 34 x 10 frame of code page 437 double-line characters
// with the banner, the credit line, a separator and the three entry
// captions, where form_layout.hpp puts them.

#include <string>

#include "dialogue/form_layout.hpp"

namespace quorvantel::console {
class Console;
}

namespace quorvantel::dialogue {

// The four 34-character frame lines: a left character, 32 middle ones, a
// right one.
std::string TopBorder();
std::string SideLine();
std::string BottomBorder();
std::string SeparatorLine();

// Draws the frame, banner, credit, separator and captions, top to bottom,
// and leaves the frame colour selected.
void DrawForm(console::Console& console);

}  // namespace quorvantel::dialogue
