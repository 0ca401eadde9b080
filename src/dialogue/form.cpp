/*
 * Draws the empty form by overlaying: the box goes down first, then the banner, credit, separator
 * and captions are written over its blank inside. The frame lines share one builder and differ
 * only in their three characters.
 */
#include "dialogue/form.hpp"

#include "console/console.hpp"
#include "console/text.hpp"

namespace quorvantel::dialogue {

namespace {

// One frame line: left character, middle ones, right one.
std::string FrameLine(FrameCharacters characters) {
  using console::CharOf;
  using console::Join;
  using console::RepeatChar;
  // The two border characters come out of the width: 34 - 2 leaves 32 middle ones.
  return Join(Join(CharOf(characters.left), RepeatChar(kFrameWidth - 2, characters.middle)),
              CharOf(characters.right));
}

void WriteAt(console::Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintLine(text);
}

}  // namespace

std::string TopBorder() { return FrameLine(kTopBorderCharacters); }
std::string SideLine() { return FrameLine(kSideLineCharacters); }
std::string BottomBorder() { return FrameLine(kBottomBorderCharacters); }
std::string SeparatorLine() { return FrameLine(kSeparatorCharacters); }

void DrawForm(console::Console& console) {
  console.SetColour(kFrameColour);
  WriteAt(console, kFrameTopRow, kFrameColumn, TopBorder());
  const std::string side = SideLine();
  // Rows 6 to 13. The spaces between the borders also wipe whatever an earlier pass left inside
  // the frame, so this must precede the texts.
  for (int row = kFrameTopRow + 1; row < kFrameBottomRow; ++row)
    WriteAt(console, row, kFrameColumn, side);
  WriteAt(console, kFrameBottomRow, kFrameColumn, BottomBorder());

  console.SetColour(kBannerColour);
  WriteAt(console, kBannerRow, kTextColumn, kBanner);
  WriteAt(console, kCreditRow, kTextColumn, kCredit);

  console.SetColour(kFrameColour);
  // Replaces the side line already drawn on row 8, both borders included.
  WriteAt(console, kSeparatorRow, kFrameColumn, SeparatorLine());
  WriteAt(console, kDayRow, kTextColumn, kDayCaption);
  WriteAt(console, kMonthRow, kTextColumn, kMonthCaption);
  WriteAt(console, kYearRow, kTextColumn, kYearCaption);
}

}  // namespace quorvantel::dialogue
