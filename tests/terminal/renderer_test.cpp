/*
 * Runs the renderer and a terminal emulator side by side and checks that the emulator shows what
 * the screen memory holds. A test fills a screen memory, has the renderer turn it into bytes,
 * feeds those to the emulator and compares cells and cursor; where the size or form of the output
 * matters, the bytes are checked directly. The renderer remembers between calls what it has sent,
 * so its output has to reach the emulator complete and in order. When the emulator is resized or
 * disturbed, the renderer is told through SetSize or Invalidate before the next Render.
 */
#include "terminal/renderer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/palette_index.hpp"
#include "terminal/glyphs.hpp"
#include "terminal/renderer_test_support.hpp"

namespace quorvantel::terminal {
namespace {

using ::quorvantel::testing::PaletteIndex;

// Every shown cell of the emulated terminal against the screen memory.
void ExpectShows(const EmulatedTerminal& terminal, const ScreenMemory& screen, int rows = kRows,
                 bool colour = true) {
  // Caps the report at ten cells: the column loop then ends at once on each further row, so a
  // wholly wrong screen does not print 2000 failures.
  int mismatches = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kColumns && mismatches < 10; ++column) {
      const std::uint8_t code = screen[CellOffset(row, column)];
      const std::uint8_t attribute = screen[CellOffset(row, column) + 1];
      const EmulatedCell cell = terminal.Cell(row, column);
      // The attribute holds the foreground in its low four bits, the background in the next three
      // and blinking in the top one: 0x9E is foreground 14 on background 1, blinking. PaletteIndex
      // is needed because the PC numbers colours in another order than the terminal's palette.
      // Without colour, both must be the terminal's default, which the emulator gives as -1.
      const bool same = cell.glyph == GlyphCodePoint(code) &&
                        (colour ? cell.foreground == PaletteIndex(attribute & 15) &&
                                      cell.background == PaletteIndex((attribute >> 4) & 7) &&
                                      cell.blink == ((attribute & 0x80) != 0)
                                : cell.foreground == -1 && cell.background == -1 && !cell.blink);
      if (!same) {
        ++mismatches;
        // The braces turn the byte into an int, which would otherwise print as a character;
        // std::dec is needed because std::hex stays in force.
        ADD_FAILURE() << "cell (" << row << ", " << column << ") code " << int{code}
                      << " attribute " << int{attribute} << " shows U+" << std::hex
                      << static_cast<int>(cell.glyph) << std::dec << " fg " << cell.foreground
                      << " bg " << cell.background << " blink " << cell.blink;
      }
    }
  }
}

constexpr CursorView kUnderlineAt5x10{5, 10, CursorShape::kUnderline};

TEST(Renderer, WholeScreenShowsEveryGlyphAndColour) {
  EmulatedTerminal terminal(kRows, kColumns);
  Renderer renderer;
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  ExpectShows(terminal, screen);
  EXPECT_EQ(terminal.CursorRow(), 5);
  EXPECT_EQ(terminal.CursorColumn(), 10);
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST(Renderer, NothingChangedSendsNothing) {
  Renderer renderer;
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  // Several rounds, as a repeated Render must not itself change what the renderer remembers.
  for (int i = 0; i < 3; ++i) {
    std::string again;
    renderer.Render(screen, kUnderlineAt5x10, again);
    EXPECT_EQ(again, "");
  }
  // A hidden cursor that moves is not followed on the terminal.
  renderer.Render(screen, {5, 10, CursorShape::kHidden}, out);
  // Hiding the cursor may send bytes, so that step went to the other string; only the move after
  // it is measured.
  std::string moved;
  renderer.Render(screen, {9, 30, CursorShape::kHidden}, moved);
  EXPECT_EQ(moved, "");
}

TEST(Renderer, RandomChangesKeepTheTerminalEqualToTheScreenMemory) {
  EmulatedTerminal terminal(kRows, kColumns);
  Renderer renderer;
  ScreenMemory screen = Pattern();
  // A fixed seed, so that a failing round comes back on the next run.
  std::mt19937 random(4);
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  for (int round = 0; round < 60; ++round) {
    // Every third round changes up to 300 cells and the others at most 6, so both long repaints
    // and small updates with cursor moves between them occur.
    const int changes = std::uniform_int_distribution<int>(1, round % 3 == 0 ? 300 : 6)(random);
    for (int i = 0; i < changes; ++i) {
      const int row = std::uniform_int_distribution<int>(1, kRows)(random);
      const int column = std::uniform_int_distribution<int>(1, kColumns)(random);
      // The low byte of the random number: control codes come up too and must be shown as glyphs,
      // not obeyed by the terminal.
      screen[CellOffset(row, column)] = static_cast<std::uint8_t>(random());
      // Mostly the program's own colours, so that runs of one colour occur.
      const std::uint8_t colours[] = {7, 10, 11, 14, 15, static_cast<std::uint8_t>(random())};
      // The five fixed colours are below 16, so they have a black background and no blinking; only
      // the sixth, random one brings those in.
      screen[CellOffset(row, column) + 1] = colours[random() % 6];
    }
    // Values in braces are drawn from left to right, which keeps the random sequence in a fixed
    // order. The cast relies on the three shapes being numbered 0 to 2.
    const CursorView cursor{std::uniform_int_distribution<int>(1, kRows)(random),
                            std::uniform_int_distribution<int>(1, kColumns)(random),
                            static_cast<CursorShape>(random() % 3)};
    out.clear();
    renderer.Render(screen, cursor, out);
    terminal.Feed(out);
    ExpectShows(terminal, screen);
    ASSERT_EQ(terminal.cursor_visible(), cursor.shape != CursorShape::kHidden) << round;
    // The position counts only while the cursor shows, as the renderer does not follow a hidden
    // one.
    if (cursor.shape != CursorShape::kHidden) {
      ASSERT_EQ(terminal.CursorRow(), cursor.row) << round;
      ASSERT_EQ(terminal.CursorColumn(), cursor.column) << round;
    }
  }
}

TEST(Renderer, CursorShapesUseDecscusr) {
  EmulatedTerminal terminal(kRows, kColumns);
  Renderer renderer;
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, {3, 4, CursorShape::kInsert}, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_TRUE(terminal.cursor_visible());
  out.clear();
  renderer.Render(screen, {3, 4, CursorShape::kUnderline}, out);
  // Cells, position and visibility are as before, so the shape sequence must be all that is sent.
  EXPECT_EQ(out, kDecscusrUnderline);
  terminal.Feed(out);
  EXPECT_EQ(terminal.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  out.clear();
  renderer.Render(screen, {3, 4, CursorShape::kHidden}, out);
  terminal.Feed(out);
  EXPECT_FALSE(terminal.cursor_visible());
  terminal.Feed(renderer.RestoreSequence());
  EXPECT_TRUE(terminal.cursor_visible());
  // Asking for the restore sequence a second time must still give the default shape: the call does
  // not use up what the renderer remembers.
  EXPECT_NE(renderer.RestoreSequence().find(kDecscusrDefault), std::string::npos);
}

TEST(Renderer, LinuxConsoleCursorShapes) {
  Renderer renderer({.linux_cursor = true});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, {3, 4, CursorShape::kInsert}, out);
  EXPECT_NE(out.find(kLinuxInsert), std::string::npos);
  // A blank and a q end every DECSCUSR sequence, which the Linux console setting must not send.
  EXPECT_EQ(out.find(" q"), std::string::npos);
  EXPECT_NE(renderer.RestoreSequence().find(kLinuxDefault), std::string::npos);
}

TEST(Renderer, OneKeystrokeEchoIsAFewBytes) {
  Renderer renderer;
  ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, {12, 34, CursorShape::kUnderline}, out);
  // The digit goes where the cursor stands, and writing it moves the terminal's cursor to column
  // 35, just where the next Render wants it. So no move is sent before or after. 93 is the bright
  // yellow of attribute 14.
  screen[CellOffset(12, 34)] = '7';
  screen[CellOffset(12, 34) + 1] = 14;
  out.clear();
  renderer.Render(screen, {12, 35, CursorShape::kUnderline}, out);
  // The terminal's cursor was on the cell already: the colour and the digit.
  EXPECT_EQ(out, "\x1b[93m7");
  // The colour is still in force from the digit before, which leaves a single byte.
  screen[CellOffset(12, 35)] = '8';
  screen[CellOffset(12, 35) + 1] = 14;
  out.clear();
  renderer.Render(screen, {12, 36, CursorShape::kUnderline}, out);
  EXPECT_EQ(out, "8");
}

TEST(Renderer, NoColorSendsNoColoursAndKeepsTheLayout) {
  EmulatedTerminal terminal(kRows, kColumns);
  Renderer renderer({.colour = false});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  for (std::size_t at = out.find("\x1b["); at != std::string::npos;
       at = out.find("\x1b[", at + 1)) {
    // Skips parameters up to the final byte, which lies in 0x40 to 0x7E: in a move such as ESC
    // [5;10H that is the H. An m would set colours, and even a plain reset counts as one.
    std::size_t end = at + 2;
    while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
    EXPECT_NE(out[end], 'm') << "SGR sequence " << out.substr(at + 1, end - at);
  }
  terminal.Feed(out);
  ExpectShows(terminal, screen, kRows, /*colour=*/false);
}

TEST(Renderer, NonUtf8TerminalGetsAsciiLookAlikes) {
  Renderer renderer({.utf8 = false});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  for (char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  EmulatedTerminal terminal(kRows, kColumns);
  terminal.Feed(out);
  // Row 8 is the form's top edge, from column 20 on: a corner, 39 dashes and a corner, 41 columns.
  // Row 12 has the same width, 14 + 26 + 1.
  EXPECT_EQ(terminal.Row(8).substr(19), "+" + std::string(39, '-') + "+");
  EXPECT_EQ(terminal.Row(12).substr(19), "|    Miladi > " + std::string(26, ' ') + "|");
}

TEST(Renderer, TwentyFourRowsLeaveOutRowTwentyFive) {
  EmulatedTerminal terminal(24, kColumns);
  Renderer renderer;
  renderer.SetSize({24, kColumns});
  ScreenMemory screen = Pattern();
  testing::PutText(screen, 25, 1, "last row");
  std::string out;
  renderer.Render(screen, {25, 3, CursorShape::kUnderline}, out);
  terminal.Feed(out);
  ExpectShows(terminal, screen, 24);
  EXPECT_FALSE(terminal.cursor_visible());
  // A terminal holds a move past its last row at that row, so text sent for row 25 would land on
  // row 24.
  EXPECT_NE(terminal.Row(24), "last row");
}

TEST(Renderer, LargerTerminalShowsTheScreenTopLeft) {
  EmulatedTerminal terminal(40, 120);
  // Lies outside the 25 by 80 area, so drawing the cells cannot remove it; only the erasing at the
  // first repaint does.
  terminal.Feed("\x1b[30;100Hleftover");
  Renderer renderer;
  renderer.SetSize({40, 120});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  ExpectShows(terminal, screen);
  EXPECT_EQ(terminal.Row(30), "");
}

TEST(Renderer, SmallTerminalShowsANoticeUntilResized) {
  EmulatedTerminal terminal(20, 60);
  Renderer renderer;
  renderer.SetSize({20, 60});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  const std::string notice = "Screen too small: needs 80x24, has 60x20";
  // The notice is 40 characters long, so (60 - 40) / 2 gives 10 blanks before it. It names columns
  // first, while SetSize takes rows first.
  EXPECT_EQ(terminal.Row(10), std::string((60 - notice.size()) / 2, ' ') + notice);
  EXPECT_FALSE(terminal.cursor_visible());
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  EXPECT_EQ(out, "");  // the notice is written once
  terminal.Resize(kRows, kColumns);
  renderer.SetSize({kRows, kColumns});
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  ExpectShows(terminal, screen);
  EXPECT_TRUE(terminal.cursor_visible());
}

// The notice is written again when it may no longer be what the terminal
// shows: at another size that is still too small (with that size in it), and
// after the terminal was disturbed.
TEST(Renderer, SmallTerminalNoticeFollowsResizeAndInvalidate) {
  EmulatedTerminal terminal(20, 60);
  Renderer renderer;
  renderer.SetSize({20, 60});
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);

  // High enough but one column too narrow, so the width alone must keep the notice up.
  terminal.Resize(kRows, 79);
  renderer.SetSize({kRows, 79});
  terminal.Feed("\x1b[0m\x1b[2J");  // a terminal may blank itself on a resize
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  const std::string notice = "Screen too small: needs 80x24, has 79x25";
  // (79 - 40) / 2 rounds down to 19 blanks; row 13 is the middle of 25.
  EXPECT_EQ(terminal.Row(13), std::string((79 - notice.size()) / 2, ' ') + notice);

  terminal.Feed("\x1b[0m\x1b[2J");  // another program drew meanwhile
  // The size is unchanged here, so only this call tells the renderer that its notice is gone.
  renderer.Invalidate();
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.Row(13), std::string((79 - notice.size()) / 2, ' ') + notice);
  EXPECT_FALSE(terminal.cursor_visible());
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  EXPECT_EQ(out, "");  // still written once per disturbance
}

TEST(Renderer, InvalidateRepaintsEverything) {
  EmulatedTerminal terminal(kRows, kColumns);
  Renderer renderer;
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  // The colours are reset first because erasing fills with the background in force. The screen
  // memory stays the same, so without Invalidate the next Render would send nothing and leave the
  // terminal blank.
  terminal.Feed("\x1b[0m\x1b[2J");  // the terminal was cleared behind our back
  renderer.Invalidate();
  out.clear();
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  ExpectShows(terminal, screen);
}

TEST(Renderer, BlankSequenceBlanksWhatWasDrawn) {
  EmulatedTerminal terminal(30, 100);
  Renderer renderer({.clear_on_repaint = false});
  renderer.SetSize({30, 100});
  // One text below the 25 drawn rows and one to the right of the 80 drawn columns: neither may be
  // touched by drawing or blanking.
  terminal.Feed("\x1b[26;1Huser text\x1b[3;90Hright");
  const ScreenMemory screen = Pattern();
  std::string out;
  renderer.Render(screen, kUnderlineAt5x10, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.Row(26), "user text");  // drawn without erasing the rest
  terminal.Feed(renderer.BlankSequence());
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(terminal.Row(row), row == 3 ? std::string(89, ' ') + "right" : "") << row;
    // Row gives only text, where a blank on black looks like any other; this checks that the
    // blanks have the terminal's own background.
    EXPECT_EQ(terminal.Cell(row, 1).background, -1);
  }
  EXPECT_EQ(terminal.Row(26), "user text");
}

}  // namespace
}  // namespace quorvantel::terminal
