// The emulated terminal's report of the cells it redrew, on which the
// renderer's fuzz target relies to read back only those, and its reset to a
// new terminal, which lets the target keep one emulator for every input.

#include "tty_driver/emulated_terminal.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvantel::terminal::testing {
namespace {

constexpr int kRowsHere = 6;
constexpr int kColumnsHere = 10;

// The damaged cells as rows of '#' (redrawn) and '.'.
std::vector<std::string> DamageMap(const EmulatedTerminal& terminal, int rows = kRowsHere,
                                   int columns = kColumnsHere) {
  std::vector<std::string> map;
  for (int row = 1; row <= rows; ++row) {
    std::string line;
    for (int column = 1; column <= columns; ++column)
      line += terminal.Damaged(row, column) ? '#' : '.';
    EXPECT_EQ(terminal.RowDamaged(row), line.find('#') != std::string::npos) << "row " << row;
    map.push_back(line);
  }
  return map;
}

TEST(EmulatedTerminalDamage, NamesTheCellsEachKindOfChangeRedraws) {
  struct Case {
    const char* what;
    std::string bytes;
    bool every_cell;                     // every cell redrawn, or:
    std::map<int, std::string> damaged;  // the rows with cells redrawn; the others none
  };
  const Case cases[] = {
      {"text at a place", "\x1b[2;3Habc", false, {{2, "..###....."}}},
      {"two places on a row: the span between them",
       "\x1b[4;2HX\x1b[4;7HY",
       false,
       {{4, ".######..."}}},
      {"characters erased", "\x1b[5;4H\x1b[3X", false, {{5, "...###...."}}},
      {"a colour alone redraws nothing", "\x1b[1;1H\x1b[31;44m", false, {}},
      {"text wrapping past the last row scrolls every row", "\x1b[6;9Habcd", true, {}},
      {"the screen erased", "\x1b[2J", true, {}},
  };
  for (const Case& c : cases) {
    EmulatedTerminal terminal(kRowsHere, kColumnsHere);
    terminal.ForgetDamage();
    EXPECT_EQ(DamageMap(terminal)[0], "..........") << c.what;
    terminal.Feed(c.bytes);
    const std::vector<std::string> map = DamageMap(terminal);
    for (int row = 1; row <= kRowsHere; ++row) {
      const auto damaged = c.damaged.find(row);
      const std::string expected = c.every_cell                 ? std::string(kColumnsHere, '#')
                                   : damaged != c.damaged.end() ? damaged->second
                                                                : std::string(kColumnsHere, '.');
      EXPECT_EQ(map[static_cast<std::size_t>(row - 1)], expected) << c.what << ", row " << row;
    }
  }
}

TEST(EmulatedTerminalDamage, ForgottenUntilTheNextChangeAndWholeAfterANewSize) {
  EmulatedTerminal terminal(kRowsHere, kColumnsHere);
  terminal.Feed("\x1b[3;3Hxy");
  terminal.ForgetDamage();
  terminal.Feed("\x1b[1;10Hz");
  EXPECT_EQ(DamageMap(terminal)[0], ".........#");
  EXPECT_EQ(DamageMap(terminal)[2], "..........");

  // Its own size again changes nothing.
  terminal.ForgetDamage();
  terminal.Resize(kRowsHere, kColumnsHere);
  EXPECT_FALSE(terminal.RowDamaged(1));
  EXPECT_EQ(terminal.Cell(1, 10).glyph, U'z');

  terminal.Resize(kRowsHere + 2, kColumnsHere + 5);
  for (const std::string& row : DamageMap(terminal, kRowsHere + 2, kColumnsHere + 5))
    EXPECT_EQ(row, std::string(kColumnsHere + 5, '#'));
  // Back to the first size, over blocks the emulator had freed.
  terminal.Resize(kRowsHere, kColumnsHere);
  EXPECT_EQ(terminal.Cell(3, 3).glyph, U'x');
  EXPECT_EQ(terminal.Cell(1, 10).glyph, U'z');
}

TEST(EmulatedTerminalReset, LeavesWhatANewTerminalOfTheSizeShows) {
  EmulatedTerminal terminal(kRowsHere, kColumnsHere);
  // Colours, a hidden cursor in another shape, text, a bell, an answer to a
  // position report, and a sequence left unfinished.
  terminal.Feed("\x1b[31;44;5m\x1b[?25l\x1b[3 q\x1b[4;4Htext\a\x1b[6n\x1b[3");
  ASSERT_FALSE(terminal.cursor_visible());
  ASSERT_EQ(terminal.bells(), 1);

  terminal.Reset(kRowsHere + 1, kColumnsHere + 2);
  const EmulatedTerminal fresh(kRowsHere + 1, kColumnsHere + 2);
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.cursor_shape(), fresh.cursor_shape());
  EXPECT_EQ(terminal.cursor_blinks(), fresh.cursor_blinks());
  EXPECT_EQ(terminal.bells(), 0);
  EXPECT_EQ(terminal.TakeAnswers(), "");
  EXPECT_EQ(terminal.CursorRow(), 1);
  EXPECT_EQ(terminal.CursorColumn(), 1);
  for (const std::string& row : DamageMap(terminal, kRowsHere + 1, kColumnsHere + 2))
    EXPECT_EQ(row, std::string(kColumnsHere + 2, '#'));

  // The unfinished sequence does not swallow what comes next, and text comes
  // out in the terminal's own colours.
  terminal.Feed("AB");
  for (int row = 1; row <= kRowsHere + 1; ++row) {
    for (int column = 1; column <= kColumnsHere + 2; ++column) {
      const EmulatedCell cell = terminal.Cell(row, column);
      const char32_t glyph = row == 1 && column == 1 ? U'A' : row == 1 && column == 2 ? U'B' : U' ';
      EXPECT_EQ(cell.glyph, glyph) << row << "," << column;
      EXPECT_EQ(cell.foreground, -1) << row << "," << column;
      EXPECT_EQ(cell.background, -1) << row << "," << column;
      EXPECT_FALSE(cell.blink) << row << "," << column;
    }
  }
}

}  // namespace
}  // namespace quorvantel::terminal::testing
