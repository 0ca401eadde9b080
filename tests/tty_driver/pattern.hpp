#pragma once
// The screen the pseudo-terminal tests draw: every code page 437 code in
// rows 1 to 4 with colours that walk through all foregrounds, backgrounds and
// blink, and a boxed form below it.

#include <cstdint>
#include <string_view>

#include "console/screen_memory.hpp"

namespace quorvantel::terminal::testing {

using console::CellOffset;
using console::kColumns;
using console::kRows;
using console::ScreenMemory;

inline std::uint8_t PatternCode(int row, int column) {
  if (row <= 4) return static_cast<std::uint8_t>(((row - 1) * kColumns + (column - 1)) % 256);
  if (row == 8 || row == 16) {
    if (column == 20) return row == 8 ? 0xC9 : 0xC8;
    if (column == 60) return row == 8 ? 0xBB : 0xBC;
    if (column > 20 && column < 60) return 0xCD;
  }
  if (row > 8 && row < 16 && (column == 20 || column == 60)) return 0xBA;
  // Nine characters, columns 25 to 33, so the index stops short of the literal's terminating zero.
  if (row == 12 && column >= 25 && column < 25 + 9)
    return static_cast<std::uint8_t>("Miladi > "[column - 25]);
  return ' ';
}

inline std::uint8_t PatternAttribute(int row, int column) {
  if (row <= 4) {
    const int i = (row - 1) * kColumns + (column - 1);
    // Foreground changes at each cell, background every 16 cells, blink every fifth: i = 25 gives
    // 9 | 0x10 | 0x80 = 0x99.
    return static_cast<std::uint8_t>((i % 16) | (((i / 16) % 8) << 4) | (i % 5 == 0 ? 0x80 : 0));
  }
  if (row >= 8 && row <= 16 && column >= 20 && column <= 60) return 14;
  return 7;
}

inline void FillPattern(ScreenMemory& screen) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      screen[CellOffset(row, column)] = PatternCode(row, column);
      screen[CellOffset(row, column) + 1] = PatternAttribute(row, column);
    }
  }
}

// Writes `text` into the screen memory from (row, column) on, in `attribute`.
inline void PutText(ScreenMemory& screen, int row, int column, std::string_view text,
                    std::uint8_t attribute = 7) {
  for (char c : text) {
    screen[CellOffset(row, column)] = static_cast<std::uint8_t>(c);
    screen[CellOffset(row, column) + 1] = attribute;
    ++column;
  }
}

}  // namespace quorvantel::terminal::testing
