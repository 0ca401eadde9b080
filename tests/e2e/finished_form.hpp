#pragma once
// The finished form for the entries 15, 3 and 2024 while the program waits
// for the answer, as a picture of rows 4 to 15, columns 21 to 62, with the
// colour of every cell. Both the library-level dialogue tests (screen
// memory) and the end-to-end tests (a terminal emulator) compare against it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "version.hpp"

namespace quorvantel::testing {

inline constexpr int kPictureFirstRow = 4;
inline constexpr int kPictureLastRow = 15;
inline constexpr int kPictureFirstColumn = 21;
inline constexpr int kPictureLastColumn = 62;

// The banner names the version the program was built as.
inline constexpr std::u32string_view kBannerWithoutVersion = U"QUORVANTEL  Ver ";
inline constexpr int kBannerLastColumn =
    28 + static_cast<int>(kBannerWithoutVersion.size() + kVersion.size()) - 1;

// One text per row from column 21; cells past the end of a text are blank.
// The picture is drawn here by hand, not from the form's layout table, so
// that a wrong entry in the table shows as a difference.
inline const std::array<std::u32string, 12>& FinishedFormRows() {
  static const std::array<std::u32string, 12> rows = [] {
    std::u32string banner = U"    ║  ";
    banner += kBannerWithoutVersion;
    for (const char c : kVersion) banner += static_cast<char32_t>(c);
    banner.resize(37, U' ');
    banner += U'║';
    return std::array<std::u32string, 12>{
        U"",
        U"    ╔════════════════════════════════╗",
        banner,
        U"    ║  Miladi to Hegira dates        ║",
        U"    ╟────────────────────────────────╢",
        U"    ║  Miladi >   15/03/2024         ║",
        U"    ║               FRIDAY           ║",
        U"    ║  Hegira >   05/09/1445         ║",
        U"    ╟────────────────────────────────╢",
        U"    ║  Any more Y/N ?                ║",
        U"    ╚════════════════════════════════╝",
        U"",
    };
  }();
  return rows;
}

inline constexpr int kFinishedCursorRow = 13;
inline constexpr int kFinishedCursorColumn = 43;

// The cell the picture shows at (row, column): its Unicode glyph.
inline char32_t PictureGlyph(int row, int column) {
  const std::u32string_view text =
      FinishedFormRows()[static_cast<std::size_t>(row - kPictureFirstRow)];
  const auto index = static_cast<std::size_t>(column - kPictureFirstColumn);
  return index < text.size() ? text[index] : U' ';
}

// Its PC text colour: 11 for the frame, separators, question and the blanks
// of the side lines; 10 banner and credit; 15 the two date lines; 14 what
// the clearing of the entry rows blanked and the weekday; 7 (the screen as
// it was) outside the frame.
inline int PictureColour(int row, int column) {
  struct Span {
    int row, first, last, colour;
  };
  static constexpr Span kSpans[] = {
      {6, 28, kBannerLastColumn, 10},
      {7, 28, 49, 10},
      {9, 28, 48, 15},
      {10, 26, 55, 14},
      {11, 26, 27, 14},
      {11, 28, 48, 15},
      {11, 49, 55, 14},
  };
  if (row < 5 || row > 14 || column < 25 || column > 58) return 7;
  for (const Span& span : kSpans) {
    if (span.row == row && column >= span.first && column <= span.last) return span.colour;
  }
  return 11;
}

// Code page 437 code of a glyph of the picture.
inline std::uint8_t Cp437Of(char32_t glyph) {
  switch (glyph) {
    case U'╔':
      return 201;
    case U'═':
      return 205;
    case U'╗':
      return 187;
    case U'║':
      return 186;
    case U'╚':
      return 200;
    case U'╝':
      return 188;
    case U'╟':
      return 199;
    case U'─':
      return 196;
    case U'╢':
      return 182;
    default:
      return static_cast<std::uint8_t>(glyph);
  }
}

}  // namespace quorvantel::testing
