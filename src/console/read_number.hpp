#pragma once
// Numeric field entry: the "? " prompt, the line editor and the reading of
// the typed line as one number, asked again until it is one.

#include <string>

namespace quorvantel::console {

class Console;

// The longest line the editor holds.
inline constexpr std::size_t kMaxEditLength = 255;

// Shows "? " at the cursor, lets the user type and edit one line and returns
// it as a number. A line that is not one number is answered with "Redo from
// start" (after "Overflow" or "Type mismatch" when that was the reason) on
// the rows below, and a new entry begins. Ctrl-C and Ctrl-Break end the run
// with the break report; redirected input that ends before Enter with "Input
// past end of file". On return the cursor is in column 1 of the row below
// the editing cursor, and its shape is what it was before the call.
float ReadNumber(Console& console);

// The line editor alone: edits one line at the cursor until Enter and
// returns it, leaving the cursor on the cell of the edit position.
std::string EditLine(Console& console);

}  // namespace quorvantel::console
