#pragma once
// The colours of the PC text screen as a terminal shows them, for tests and
// fuzz targets that read a terminal emulator's cells.

namespace quorvantel::testing {

// The terminal's palette index of a PC text colour 0 to 15: the PC numbers
// blue as 1 and red as 4, the terminal (ANSI order) the other way round;
// the bright colours are 8 to 15 in both.
constexpr int PaletteIndex(int pc) {
  return (pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2);
}

static_assert(PaletteIndex(1) == 4 && PaletteIndex(4) == 1 && PaletteIndex(14) == 11);

}  // namespace quorvantel::testing
