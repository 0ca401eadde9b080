#pragma once
// What the renderer's tests draw with: the console's names, the terminal
// emulated beside the renderer, and the screen memories they start from.

#include <cstdint>
#include <string_view>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"
#include "tty_driver/emulated_terminal.hpp"
#include "tty_driver/pattern.hpp"

namespace quorvantel::terminal {

using console::CellOffset;
using console::CursorShape;
using console::CursorView;
using console::kColumns;
using console::kRows;
using console::ScreenMemory;
using testing::EmulatedCell;
using testing::EmulatedTerminal;
using testing::PutText;

// Every glyph and colour, and a boxed form below them.
inline ScreenMemory Pattern() {
  ScreenMemory screen{};
  testing::FillPattern(screen);
  return screen;
}

// The screen memory as the console starts it: blanks in light grey.
inline ScreenMemory FreshScreen() {
  ScreenMemory screen{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      screen[CellOffset(row, column)] = ' ';
      screen[CellOffset(row, column) + 1] = 7;
    }
  }
  return screen;
}

}  // namespace quorvantel::terminal
