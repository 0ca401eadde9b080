#pragma once
// The 16,384-byte image of the colour text screen. Cell (row, column), both
// from 1, is at byte 2 * (80 * (row - 1) + (column - 1)): the code page 437
// character code, then the attribute (bits 0-3 foreground, 4-6 background,
// 7 blink). Only the first 4,000 bytes (25 rows of 80 cells) are shown.

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorvantel::console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kWindowRows = 24;  // rows 1 to 24 scroll; row 25 never does
inline constexpr std::size_t kScreenMemorySize = 16384;
inline constexpr std::size_t kShownBytes = 2 * kRows * kColumns;  // 4,000

using ScreenMemory = std::array<std::uint8_t, kScreenMemorySize>;

constexpr std::size_t CellOffset(int row, int column) {
  return 2 * static_cast<std::size_t>(kColumns * (row - 1) + (column - 1));
}

}  // namespace quorvantel::console
