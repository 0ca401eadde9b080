/*
 * Drives the text console against a fake terminal, then reads back the screen memory, the cursor
 * and what the terminal recorded, such as beeps, presents and the log of calls. Most tests share a
 * fixture; the start-up tests build their own terminal with a chosen cursor position, because they
 * check when the console asks for it. Rows and columns count from 1. Rows 1 to 24 form the window
 * that scrolls and is cleared, while row 25 keeps its contents through both. After a write in
 * column 80 the wrap stays pending until something follows it.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/pc_keys.hpp"
#include "support/fake_terminal.hpp"

namespace quorvantel::console {
namespace {

using fake::AttributeAt;
using fake::CodeAt;
using fake::FakeTerminal;
using fake::RowText;

struct Position {
  int row;
  int column;
};

// GoogleTest builds a new fixture for each test, so screen contents, colour and queued keys do not
// carry over between tests. They do carry over between the cases of a loop inside one test, which
// is why several loops refill or clear the screen first.
class ConsoleTest : public ::testing::Test {
 protected:
  // Fills a whole row with one code, straight into the screen memory.
  void Fill(int row, char code) {
    for (int c = 1; c <= kColumns; ++c) {
      // Writes the code byte and leaves the attribute byte beside it, so a filled row keeps its
      // colour. The cursor does not move either.
      console.memory()[CellOffset(row, c)] = static_cast<std::uint8_t>(code);
    }
  }

  // Must stay declared before the console: members are initialised in declaration order, and the
  // console is constructed from the terminal.
  FakeTerminal terminal;
  Console console{terminal};
};

TEST_F(ConsoleTest, StartsAsBlanksInColourSevenWithTheCursorHidden) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      ASSERT_EQ(CodeAt(console.memory(), r, c), ' ');
      ASSERT_EQ(AttributeAt(console.memory(), r, c), 7);
    }
  }
  // The memory is larger than the shown cells, and the part beyond them starts as zero bytes
  // rather than as blanks in colour 7.
  for (std::size_t i = kShownBytes; i < kScreenMemorySize; ++i) ASSERT_EQ(console.memory()[i], 0);
  EXPECT_EQ(console.cursor_view().shape, CursorShape::kHidden);
}

TEST_F(ConsoleTest, WritingColumnEightyLeavesThePendingWrapPosition) {
  struct Case {
    int row;
    int reported_row;
  };
  // Three views of the cursor differ here. The raw position stays on the written row in the
  // pending column, CursorRow and CursorColumn already report the start of the next row, and the
  // drawn cursor remains on column 80. Rows 24 and 25 both report row 24, the last of the window.
  // Nothing has scrolled yet, as the x is still found where it was written.
  for (const Case& c : {Case{1, 2}, Case{23, 24}, Case{24, 24}, Case{25, 24}}) {
    SCOPED_TRACE(c.row);
    console.MoveCursor(c.row, 80);
    console.PutChar('x');
    EXPECT_EQ(CodeAt(console.memory(), c.row, 80), 'x');
    EXPECT_EQ(console.row(), c.row);
    EXPECT_EQ(console.column(), kPendingWrapColumn);
    EXPECT_EQ(console.CursorRow(), c.reported_row);
    EXPECT_EQ(console.CursorColumn(), 1);
    EXPECT_EQ(console.cursor_view().column, 80);
  }
}

TEST_F(ConsoleTest, TheCharacterAfterColumnEightyStartsTheNextRow) {
  console.MoveCursor(3, 80);
  console.PutChar('a');
  // This character carries out the pending wrap before it is written: it lands on (4, 1) and
  // leaves the cursor at column 2.
  console.PutChar('b');
  EXPECT_EQ(CodeAt(console.memory(), 4, 1), 'b');
  EXPECT_EQ(console.row(), 4);
  EXPECT_EQ(console.column(), 2);
}

TEST_F(ConsoleTest, NewLineOnRowsTwentyFourAndTwentyFiveScrollsTheWindowOnly) {
  for (const int start_row : {24, 25}) {
    SCOPED_TRACE(start_row);
    // The rows are filled again for each start row, because the scroll of the previous pass has
    // already shifted them.
    Fill(1, 'a');
    Fill(2, 'b');
    Fill(24, 'z');
    Fill(25, 'q');
    // A colour other than the initial 7 shows that the row scrolled in at the bottom is blanked in
    // the current colour.
    console.SetColour(14);
    console.MoveCursor(start_row, 5);
    console.NewLine();
    // Each window row has moved up by one: the b of row 2 is now on row 1 and the z of row 24 on
    // row 23. Starting from row 25 gives the same result and also ends on row 24.
    EXPECT_EQ(CodeAt(console.memory(), 1, 1), 'b');
    EXPECT_EQ(CodeAt(console.memory(), 23, 80), 'z');
    EXPECT_EQ(RowText(console.memory(), 24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(AttributeAt(console.memory(), 24, 40), 14);
    EXPECT_EQ(RowText(console.memory(), 25, 1, 80), std::string(80, 'q'));
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.column(), 1);
  }
}

TEST_F(ConsoleTest, ControlCodesMoveTheCursorAndGlyphCodesAreShown) {
  struct Case {
    int code;
    Position from;
    Position to;
    int beeps;
  };
  // Codes 28 to 31 step right, left, up and down. Right from (5, 80) wraps to (6, 1) and left from
  // (5, 1) to (4, 80), but a step that would leave the window does nothing, as with 28 at (24, 80)
  // or 29 at (1, 1). On row 25 even a step up stays put.
  const Case cases[] = {
      {7, {5, 5}, {5, 5}, 1},      {10, {5, 5}, {6, 1}, 0},     {13, {5, 5}, {6, 1}, 0},
      {11, {5, 5}, {1, 1}, 0},     {28, {5, 5}, {5, 6}, 0},     {28, {5, 80}, {6, 1}, 0},
      {28, {24, 80}, {24, 80}, 0}, {28, {25, 80}, {25, 80}, 0}, {29, {5, 5}, {5, 4}, 0},
      {29, {5, 1}, {4, 80}, 0},    {29, {1, 1}, {1, 1}, 0},     {29, {25, 1}, {25, 1}, 0},
      {30, {5, 5}, {4, 5}, 0},     {30, {1, 5}, {1, 5}, 0},     {30, {25, 5}, {25, 5}, 0},
      {31, {5, 5}, {6, 5}, 0},     {31, {24, 5}, {24, 5}, 0},   {31, {25, 5}, {25, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "code " << c.code << " at " << c.from.row << "," << c.from.column);
    // The terminal's beep count runs on through the cases, so each one compares the difference.
    const int beeps_before = terminal.beeps;
    console.MoveCursor(c.from.row, c.from.column);
    console.PutChar(static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(console.row(), c.to.row);
    EXPECT_EQ(console.column(), c.to.column);
    EXPECT_EQ(terminal.beeps - beeps_before, c.beeps);
    EXPECT_EQ(CodeAt(console.memory(), c.from.row, c.from.column), ' ');
  }
  // Code 8 belongs to the shown codes: it puts a glyph in the cell and advances, and does not step
  // back.
  for (const int glyph : {0, 1, 6, 8, 14, 27, 32, 127, 255}) {
    SCOPED_TRACE(glyph);
    console.MoveCursor(5, 5);
    console.PutChar(static_cast<std::uint8_t>(glyph));
    EXPECT_EQ(CodeAt(console.memory(), 5, 5), glyph);
    EXPECT_EQ(console.column(), 6);
  }
}

TEST_F(ConsoleTest, TabWritesBlanksUpToTheNextStopAndAtLeastOne) {
  struct Case {
    int from;
    int to;
  };
  // The stops are eight columns apart: 9, 17 and so on up to 73. A tab from 5 blanks columns 5 to
  // 8 and ends on 9; from 9, itself a stop, it goes on to 17. From 73 or 80 no stop is left on the
  // row, so it blanks through column 80 and leaves the raw column at 81.
  for (const Case& c :
       {Case{1, 9}, Case{5, 9}, Case{9, 17}, Case{72, 73}, Case{73, 81}, Case{80, 81}}) {
    SCOPED_TRACE(c.from);
    Fill(5, 'x');
    console.MoveCursor(5, c.from);
    console.PutChar(9);
    EXPECT_EQ(console.column(), c.to);
    EXPECT_EQ(RowText(console.memory(), 5, c.from, c.to - c.from), std::string(c.to - c.from, ' '));
    // Column 81 is not a cell, so the check that the tab stopped in time applies just where the
    // target is on the row.
    if (c.to <= 80) {
      EXPECT_EQ(CodeAt(console.memory(), 5, c.to), 'x');
    }
  }
}

TEST_F(ConsoleTest, FormFeedBlanksTheWindowInTheCurrentColour) {
  Fill(3, 'x');
  Fill(25, 'q');
  console.SetColour(10);
  console.MoveCursor(12, 12);
  // Clearing covers rows 1 to 24 and their colours and puts the cursor at (1, 1); row 25 keeps
  // both its text and its attribute.
  console.PutChar(12);
  EXPECT_EQ(RowText(console.memory(), 3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(AttributeAt(console.memory(), 24, 80), 10);
  EXPECT_EQ(RowText(console.memory(), 25, 1, 80), std::string(80, 'q'));
  EXPECT_EQ(AttributeAt(console.memory(), 25, 1), 7);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(ConsoleTest, PrintLineStartsOnTheNextRowWhenTheTextDoesNotFit) {
  struct Case {
    Position at;
    int length;
    Position first;  // where the first character lands
    Position after;
  };
  // From (5, 60) there are 21 cells left, so 21 characters stay on the row and 22 start on row 6.
  // From column 1 a new row would gain nothing, so 81 characters start there and wrap. With 256
  // from (5, 2) the text fills rows 6 to 8 and 16 cells of row 9, then ends at (10, 1). A text
  // that ends exactly in column 80 moves down one row, not two: the pending wrap and the line end
  // count once.
  const Case cases[] = {
      {{5, 25}, 34, {5, 25}, {6, 1}}, {{5, 60}, 21, {5, 60}, {6, 1}},
      {{5, 60}, 22, {6, 1}, {7, 1}},  {{5, 1}, 80, {5, 1}, {6, 1}},
      {{5, 1}, 81, {5, 1}, {7, 1}},   {{5, 2}, 256, {6, 1}, {10, 1}},
      {{5, 1}, 256, {5, 1}, {9, 1}},  {{5, 80}, 1, {5, 80}, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.length << " at " << c.at.row << "," << c.at.column);
    // Blanks what the previous case printed; the checks for a blank cell below depend on it.
    console.PutChar(12);
    console.MoveCursor(c.at.row, c.at.column);
    console.PrintLine(std::string(static_cast<std::size_t>(c.length), '#'));
    EXPECT_EQ(CodeAt(console.memory(), c.first.row, c.first.column), '#');
    if (c.first.column > 1) {
      EXPECT_EQ(CodeAt(console.memory(), c.first.row, c.first.column - 1), ' ');
    }
    if (c.first.row != c.at.row) {
      EXPECT_EQ(CodeAt(console.memory(), c.at.row, c.at.column), ' ');
    }
    EXPECT_EQ(console.row(), c.after.row);
    EXPECT_EQ(console.column(), c.after.column);
  }
}

// No cell is left on row 5 in this state. The empty text needs none, so its line end moves to row
// 6; the b needs one, so it starts at (6, 1) and its line end leads to row 7.
TEST_F(ConsoleTest, PrintLineAtThePendingWrapPosition) {
  console.MoveCursor(5, 80);
  console.PutChar('a');
  console.PrintLine("");  // nothing left on the row, but the empty text fits
  EXPECT_EQ(console.row(), 6);
  console.MoveCursor(5, 80);
  console.PutChar('a');
  console.PrintLine("b");
  EXPECT_EQ(CodeAt(console.memory(), 6, 1), 'b');
  EXPECT_EQ(console.row(), 7);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(ConsoleTest, PrintLineOfControlAndKeyTexts) {
  struct Case {
    std::string text;
    Position after;
    int beeps;
    std::string shown;  // cells from (5, 5)
  };
  // Control codes inside the text act first and the line end follows: the carriage return goes to
  // row 6 and the line end to row 7. Texts with a zero byte are built with an explicit length,
  // since a plain literal would end at that byte.
  const Case cases[] = {
      {"\r", {7, 1}, 0, " "},
      {"\x07", {6, 1}, 1, " "},
      {"\x08", {6, 1}, 0, "\x08"},
      {std::string("\0;", 2), {6, 1}, 0, std::string("\0;", 2)},
      {std::string("\0H", 2), {6, 1}, 0, std::string("\0H", 2)},
      {std::string("\0\x1e", 2),
       {5, 1},
       0,
       std::string("\0 ", 2)},  // Alt-A: up a row, then the new line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "text of " << c.text.size() << " starting " << int(c.text[0]));
    console.PutChar(12);
    const int beeps_before = terminal.beeps;
    console.MoveCursor(5, 5);
    console.PrintLine(c.text);
    EXPECT_EQ(RowText(console.memory(), 5, 5, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(console.row(), c.after.row);
    EXPECT_EQ(console.column(), c.after.column);
    EXPECT_EQ(terminal.beeps - beeps_before, c.beeps);
  }
  Fill(3, 'x');
  console.MoveCursor(5, 5);
  // The form feed puts the cursor at (1, 1), and the line end then moves it to row 2.
  console.PrintLine("\x0c");
  EXPECT_EQ(RowText(console.memory(), 3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(console.row(), 2);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(ConsoleTest, PrintLineUsesTheCurrentAttribute) {
  console.SetColour(27);  // 11 with blink
  console.MoveCursor(2, 3);
  console.PrintLine("ab");
  // Colour 27 is 16 + 11: the 16 turns into the attribute's top bit, 0x80, and 11 is 0x0B, which
  // makes 0x8B. The cell after the text keeps 7, so the line end does not recolour the rest of the
  // row.
  EXPECT_EQ(AttributeAt(console.memory(), 2, 3), 0x8B);
  EXPECT_EQ(AttributeAt(console.memory(), 2, 4), 0x8B);
  EXPECT_EQ(AttributeAt(console.memory(), 2, 5), 7);
}

TEST_F(ConsoleTest, ArgumentsOutOfRangeAreIllegalFunctionCalls) {
  // Each position is one step past a single edge of the 25 by 80 screen; the last two checks of
  // the test accept the largest valid values.
  for (const Position& p : {Position{0, 1}, Position{26, 1}, Position{1, 0}, Position{1, 81}}) {
    SCOPED_TRACE(::testing::Message() << p.row << "," << p.column);
    try {
      console.MoveCursor(p.row, p.column);
      // Reached when nothing was thrown. ADD_FAILURE records that and lets the loop go on, whereas
      // FAIL would leave the test.
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), error::kIllegalFunctionCall);
    }
  }
  for (const int colour : {-1, 32}) {
    SCOPED_TRACE(colour);
    try {
      console.SetColour(colour);
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.number(), error::kIllegalFunctionCall);
    }
  }
  EXPECT_NO_THROW(console.MoveCursor(25, 80));
  EXPECT_NO_THROW(console.SetColour(31));
}

TEST_F(ConsoleTest, PollKeyTextsAndDroppedBreakKeys) {
  using fake::keys::kBreak;
  EXPECT_EQ(console.PollKey(), "");
  EXPECT_EQ(console.PollKey(), "");
  // One poll skips a break key and returns the key behind it. An extended key gives two
  // characters, a zero byte and its scan code: 72 is H for Up and 59 is the semicolon for F1.
  // Ctrl-C as a character is delivered as code 3 and not dropped as a break.
  terminal.Press({kBreak, KeyEvent::Character('y'), kBreak, fake::keys::kUp,
                  KeyEvent::Character(pc_keys::kCtrlC), fake::keys::kF1, kBreak});
  EXPECT_EQ(console.PollKey(), "y");
  EXPECT_EQ(console.PollKey(), std::string("\0H", 2));
  EXPECT_EQ(console.PollKey(), "\x03");
  EXPECT_EQ(console.PollKey(), std::string("\0;", 2));
  EXPECT_EQ(console.PollKey(), "");  // the last break key is dropped
  EXPECT_EQ(terminal.keys_left(), 0u);
}

TEST_F(ConsoleTest, PollKeyNeverWaits) {
  for (int i = 0; i < 3; ++i) EXPECT_EQ(console.PollKey(), "");
  // W in the log stands for a wait for a key.
  EXPECT_EQ(terminal.log.find('W'), std::string::npos);
}

TEST_F(ConsoleTest, WaitForKeyWaitsWithoutTakingTheKey) {
  terminal.SetKeysArriveOneByOne(true);  // nothing is waiting when asked
  terminal.Press(fake::keys::kBreak).Type("n");
  EXPECT_EQ(console.PollKey(), "");
  // The wait ends on the break key but leaves it in the queue. The next poll drops it and returns
  // an empty string, so a caller must be ready to wait again before it gets the n.
  console.WaitForKey();
  EXPECT_EQ(terminal.log.back(), 'W');
  EXPECT_EQ(console.PollKey(), "");  // the break key it waited for is dropped
  console.WaitForKey();
  EXPECT_EQ(console.PollKey(), "n");
  EXPECT_EQ(terminal.keys_left(), 0u);
}

TEST_F(ConsoleTest, TheEndOfRedirectedInput) {
  terminal.SetRedirectedInput(true);
  terminal.Type("n");
  EXPECT_EQ(console.PollKey(), "n");
  // Once redirected input is used up, an empty string would look like a key that has not come yet,
  // so polling raises the quiet end. Taking a key raises the input error instead.
  try {
    console.PollKey();
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kQuietEnd);
  }
  try {
    console.TakeKey();
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kInputPastEndOfFile);
  }
}

TEST_F(ConsoleTest, TheCursorIsShownOnlyAfterShowCursorAndAtColumnEightyWhenPending) {
  console.MoveCursor(3, 7);
  console.Present();
  EXPECT_EQ(terminal.shown_cursor().shape, CursorShape::kHidden);
  console.ShowCursor();
  console.Present();
  EXPECT_EQ(terminal.shown_cursor(), (CursorView{3, 7, CursorShape::kUnderline}));
  console.MoveCursor(3, 80);
  console.PutChar('z');
  console.Present();
  EXPECT_EQ(terminal.shown_cursor(), (CursorView{3, 80, CursorShape::kUnderline}));
}

TEST_F(ConsoleTest, TheAnswerLoopSendsNothingWhenNothingChanged) {
  for (int i = 0; i < 3; ++i) {
    console.MoveCursor(13, 43);
    console.ShowCursor();
    EXPECT_EQ(console.PollKey(), "");
  }
  // Each pass makes one present without calling Present itself. The second and third find the same
  // screen and the same cursor, so they have nothing to send.
  ASSERT_EQ(terminal.presents.size(), 3u);
  EXPECT_TRUE(terminal.presents[1].SendsNothing());
  EXPECT_TRUE(terminal.presents[2].SendsNothing());
}

TEST(ConsoleStartupTest, TheCursorPositionComesFromTheTerminal) {
  FakeTerminal terminal({12, 5});
  Console console(terminal);
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.CursorColumn(), 5);
}

TEST(ConsoleStartupTest, ACursorOnRowTwentyFiveIsTakenAsRowTwentyFourWithADeferredScroll) {
  FakeTerminal terminal({25, 9});
  // Writing to the memory directly does not count as a change, so these two cells are still in
  // place when the owed scroll is carried out.
  Console console(terminal);
  console.memory()[CellOffset(24, 1)] = 'a';
  console.memory()[CellOffset(25, 1)] = 'q';
  EXPECT_EQ(console.CursorRow(), 24);
  EXPECT_EQ(console.CursorColumn(), 9);
  EXPECT_EQ(CodeAt(console.memory(), 24, 1), 'a');  // reading the cursor changes nothing
  // The first change carries out the owed scroll before it takes effect, which is why row 24 is
  // blanked in colour 7 and not in 14.
  console.SetColour(14);
  EXPECT_EQ(CodeAt(console.memory(), 23, 1), 'a');
  EXPECT_EQ(CodeAt(console.memory(), 24, 1), ' ');
  EXPECT_EQ(AttributeAt(console.memory(), 24, 1), 7);  // blanked before the colour changed
  EXPECT_EQ(CodeAt(console.memory(), 25, 1), 'q');
  console.MoveCursor(1, 1);  // only the first change scrolls
  EXPECT_EQ(CodeAt(console.memory(), 23, 1), 'a');
}

// The terminal's answer may still be on its way: the console asks for the
// start-up cursor only when something depends on it.
TEST(ConsoleStartupTest, DrawingFromAPlacedCursorDoesNotAskForTheStartupCursor) {
  FakeTerminal terminal({25, 9});
  Console console(terminal);
  console.SetColour(14);  // the first change: the window is all blanks, its scroll changes nothing
  console.MoveCursor(5, 25);
  console.PrintLine("form");
  console.MoveCursor(10, 38);
  console.ShowCursor();
  // Presenting needs a cursor position, and the one set by MoveCursor serves; the next test shows
  // that presenting without one asks the terminal.
  console.Present();
  EXPECT_EQ(terminal.startup_asks, 0);
  EXPECT_EQ(RowText(console.memory(), 5, 25, 4), "form");
  // Asked for at last, the start-up cursor is what CursorRow and
  // CursorColumn would have said at start.
  EXPECT_EQ(console.StartupCursor().row, 24);
  EXPECT_EQ(console.StartupCursor().column, 9);
  EXPECT_EQ(terminal.startup_asks, 1);
  EXPECT_EQ(console.CursorRow(), 10);  // the placed cursor stays
}

TEST(ConsoleStartupTest, WhatGoesOnFromTheUnplacedCursorAsksForIt) {
  struct Case {
    const char* what;
    void (*operation)(Console&);
    Position cursor;  // raw, afterwards
  };
  const Case cases[] = {
      {"CursorRow", [](Console& c) { (void)c.CursorRow(); }, {12, 5}},
      {"PutChar", [](Console& c) { c.PutChar('x'); }, {12, 6}},
      {"PrintLine", [](Console& c) { c.PrintLine("ab"); }, {13, 1}},
      {"NewLine", [](Console& c) { c.NewLine(); }, {13, 1}},
      {"StepBack", [](Console& c) { c.StepBack(); }, {12, 4}},
      {"Present", [](Console& c) { c.Present(); }, {12, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new terminal and console for each case, because a console that has asked once keeps the
    // answer and would not show whether this operation asks.
    FakeTerminal terminal({12, 5});
    Console console(terminal);
    c.operation(console);
    EXPECT_EQ(terminal.startup_asks, 1);
    EXPECT_EQ(console.row(), c.cursor.row);
    EXPECT_EQ(console.column(), c.cursor.column);
    console.PutChar('y');
    EXPECT_EQ(terminal.startup_asks, 1);  // asked once
  }
  FakeTerminal terminal({12, 5});
  Console console(terminal);
  console.PutChar('x');
  EXPECT_EQ(CodeAt(console.memory(), 12, 5), 'x');
}

}  // namespace
}  // namespace quorvantel::console
