#include "dialogue/form.hpp"

#include "console/console.hpp"
#include "console/text.hpp"

namespace quorvantel::dialogue {

namespace {

// One frame line: left character, 32 copies of the middle one, right one.
std::string FrameLine(int left, int middle, int right) {
  using console::CharOf;
  using console::Join;
  using console::RepeatChar;
  return Join(Join(CharOf(left), RepeatChar(32, middle)), CharOf(right));
}

void WriteAt(console::Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.PrintLine(text);
}

}  // namespace

// Code page 437 box characters: ╔ ═ ╗, ║, ╚ ╝, and the single-line
// separator ╟ ─ ╢ that joins the double side lines.
std::string TopBorder() { return FrameLine(201, 205, 187); }
std::string SideLine() { return FrameLine(186, 32, 186); }
std::string BottomBorder() { return FrameLine(200, 205, 188); }
std::string SeparatorLine() { return FrameLine(199, 196, 182); }

void DrawForm(console::Console& console) {
  console.SetColour(kFrameColour);
  WriteAt(console, 5, kFrameColumn, TopBorder());
  const std::string side = SideLine();
  for (int row = 6; row <= 13; ++row) WriteAt(console, row, kFrameColumn, side);
  WriteAt(console, 14, kFrameColumn, BottomBorder());

  console.SetColour(kBannerColour);
  WriteAt(console, 6, kTextColumn, kBanner);
  WriteAt(console, 7, kTextColumn, kCredit);

  console.SetColour(kFrameColour);
  WriteAt(console, 8, kFrameColumn, SeparatorLine());
  WriteAt(console, 10, kTextColumn, kDayCaption);
  WriteAt(console, 11, kTextColumn, kMonthCaption);
  WriteAt(console, 12, kTextColumn, kYearCaption);
}

}  // namespace quorvantel::dialogue
