#include "console/read_number.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "console/pc_keys.hpp"
#include "numbers/number_reading.hpp"
#include "support/fake_terminal.hpp"

namespace quorvantel::console {
namespace {

using fake::CodeAt;
using fake::FakeTerminal;
using fake::RowText;
namespace keys = fake::keys;

// A key script: plain characters and named keys in the order typed.
struct Key {
  Key(const char* characters) : text(characters) {}  // NOLINT: scripts read better without wrapping
  Key(std::string characters) : text(std::move(characters)) {}  // NOLINT
  Key(KeyEvent key) : event(key), is_event(true) {}             // NOLINT
  std::string text;
  KeyEvent event{};
  bool is_event = false;
};

class ReadNumberTest : public ::testing::Test {
 protected:
  void Script(const std::vector<Key>& script) {
    for (const Key& key : script) {
      if (key.is_event) {
        terminal.Press(key.event);
      } else {
        terminal.Type(key.text);
      }
    }
  }
  float Read(int row, int column, const std::vector<Key>& script) {
    console.MoveCursor(row, column);
    Script(script);
    return ReadNumber(console);
  }
  // The line as shown from `column` of `row`, `length` cells.
  std::string Shown(int row, int column, int length) const {
    return RowText(console.memory(), row, column, length);
  }
  // The cursor shape presented just before the `n`-th wait for a key (from
  // 0): with keys arriving one by one, the shape the editor showed for it.
  CursorShape ShapeAtWait(std::size_t n) const {
    std::size_t presents = 0;
    std::size_t waits = 0;
    for (const char c : terminal.log) {
      if (c == 'P') ++presents;
      if (c == 'W' && waits++ == n) break;
    }
    EXPECT_GT(presents, 0u);
    return presents == 0 ? CursorShape::kHidden : terminal.presents[presents - 1].cursor.shape;
  }
  std::size_t Waits() const {
    return static_cast<std::size_t>(std::count(terminal.log.begin(), terminal.log.end(), 'W'));
  }
  int FaultOf(int row, int column, const std::vector<Key>& script) {
    try {
      Read(row, column, script);
    } catch (const Fault& fault) {
      return fault.number();
    }
    return 0;
  }

  FakeTerminal terminal;
  Console console{terminal};
};

TEST_F(ReadNumberTest, AnEnteredLineIsReadAsOneNumber) {
  EXPECT_EQ(Read(10, 38, {"2024\r"}), 2024.0f);
  EXPECT_EQ(Shown(10, 38, 8), "? 2024  ");
  EXPECT_EQ(console.row(), 11);
  EXPECT_EQ(console.column(), 1);
  EXPECT_EQ(terminal.keys_left(), 0u);
}

TEST_F(ReadNumberTest, EditingKeysGiveTheExpectedLine) {
  struct Case {
    const char* name;
    std::vector<Key> script;
    float value;
    const char* shown;  // the cells from the first typed one
    int beeps = 0;
  };
  const Case cases[] = {
      {"empty line", {"\r"}, 0.0f, "   "},
      {"Home then overwrite", {"123", keys::kHome, "9\r"}, 923.0f, "923  "},
      {"Home, Ins, insert", {"123", keys::kHome, keys::kIns, "9\r"}, 9123.0f, "9123 "},
      {"Ins then Home switches insert off",
       {keys::kIns, "123", keys::kHome, "9\r"},
       923.0f,
       "923  "},
      {"Ctrl-R switches insert on",
       {"123", keys::kLeft,
        "\x12"
        "4\r"},
       1243.0f,
       "1243 "},
      {"Right at the end types a blank", {"12", keys::kRight, "\r"}, 12.0f, "12   "},
      {"Right inside moves", {"12", keys::kHome, keys::kRight, "5\r"}, 15.0f, "15   "},
      {"Backspace at the end", {"123", keys::kBackspace, "\r"}, 12.0f, "12   "},
      {"Backspace at 0 removes the character at the cursor",
       {"123", keys::kHome, keys::kBackspace, "\r"},
       23.0f,
       "23   "},
      {"Backspace on an empty line", {keys::kBackspace, "4\r"}, 4.0f, "4    "},
      {"Del", {"123", keys::kLeft, keys::kLeft, keys::kDel, "\r"}, 13.0f, "13   "},
      {"Del at the end", {"12", keys::kDel, "\r"}, 12.0f, "12   "},
      {"Esc empties the line", {"123", keys::kEsc, "4\r"}, 4.0f, "4    "},
      {"Ctrl-U empties the line",
       {"123",
        "\x15"
        "5\r"},
       5.0f,
       "5    "},
      {"Ctrl-End cuts the rest",
       {"1234", keys::kHome, keys::kRight, keys::kCtrlEnd, "\r"},
       1.0f,
       "1    "},
      {"Ctrl-E cuts the rest", {"1234", keys::kLeft, "\x05\r"}, 123.0f, "123  "},
      {"End", {"123", keys::kHome, keys::kEnd, "4\r"}, 1234.0f, "1234 "},
      {"Tab to the next multiple of 8", {"1", keys::kTab, "2\r"}, 12.0f, "1       2"},
      {"word left", {"12 34", keys::kCtrlLeft, "9\r"}, 1294.0f, "12 94"},
      {"word left twice", {"12 34", keys::kCtrlLeft, keys::kCtrlLeft, "9\r"}, 9234.0f, "92 34"},
      {"word left over separators",
       {"-1.25", keys::kCtrlLeft, keys::kCtrlLeft, "3\r"},
       -3.25f,
       "-3.25"},
      {"word right", {"12 34", keys::kHome, keys::kCtrlRight, "9\r"}, 1294.0f, "12 94"},
      {"word right at the end",
       {"12 34", keys::kHome, keys::kCtrlRight, keys::kCtrlRight, "5\r"},
       12345.0f,
       "12 345"},
      {"a beeping key changes nothing", {"12", keys::kUp, "3\r"}, 123.0f, "123  ", 1},
      {"Ctrl-G beeps",
       {"12\x07"
        "3\r"},
       123.0f,
       "123  ",
       1},
      {"F1 and Ctrl-T do nothing",
       {"12", keys::kF1,
        "\x14"
        "3\r"},
       123.0f,
       "123  "},
      {"line feed does nothing", {"12\n3\r"}, 123.0f, "123  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.PutChar(12);
    terminal.beeps = 0;
    try {
      EXPECT_EQ(Read(5, 1, c.script), c.value);
    } catch (const Fault& fault) {
      ADD_FAILURE() << "fault " << fault.number() << " at line " << fault.site().line;
      continue;
    }
    EXPECT_EQ(Shown(5, 3, static_cast<int>(std::string(c.shown).size())), c.shown);
    EXPECT_EQ(terminal.beeps, c.beeps);
  }
}

// Each editing key either switches insert mode off before it acts or leaves
// it as it was. Every script below switches insert mode on first, then
// presses the key and types 3: where the edit position stands before a
// character, the 3 is inserted or overwrites, so the line tells the mode.
// The cursor shape shown while the editor waits for the final Enter tells
// it for every key, also those after which the 3 can only go at the end.
TEST_F(ReadNumberTest, EachEditingKeyEitherSwitchesInsertModeOffOrLeavesIt) {
  const auto ch = [](std::uint8_t code) { return Key(KeyEvent::Character(code)); };
  const auto ext = [](std::uint8_t code) { return Key(KeyEvent::Extended(code)); };
  // "12" with insert mode on and the edit position on the 1 (Home switches
  // it off, Ins on again).
  const std::vector<Key> on_at_start = {"12", keys::kHome, keys::kIns};
  struct Case {
    const char* name;
    std::vector<Key> script;  // run before "3" and Enter
    float value;
    CursorShape shape;
    int beeps = 0;
  };
  using enum CursorShape;
  const auto after = [](std::vector<Key> keys, const Key& key) {
    keys.push_back(key);
    return keys;
  };
  const std::vector<Key> on_at_end = {keys::kIns, "12"};
  const Case cases[] = {
      // switch it off: the 3 overwrites
      {"Left", after(on_at_end, keys::kLeft), 13.0f, kUnderline},
      {"Ctrl-]", after(on_at_end, ch(pc_keys::kCtrlBracket)), 13.0f, kUnderline},
      {"Home", after(on_at_end, keys::kHome), 32.0f, kUnderline},
      {"Ctrl-K", after(on_at_end, ch(pc_keys::kCtrlK)), 32.0f, kUnderline},
      {"Ctrl-Left", after(on_at_end, keys::kCtrlLeft), 32.0f, kUnderline},
      {"Ctrl-B", after(on_at_end, ch(pc_keys::kCtrlB)), 32.0f, kUnderline},
      {"Right", after(on_at_start, keys::kRight), 13.0f, kUnderline},
      {"Ctrl-\\", after(on_at_start, ch(pc_keys::kCtrlBackslash)), 13.0f, kUnderline},
      {"Ctrl-Right", {"1 2", keys::kHome, keys::kIns, keys::kCtrlRight}, 13.0f, kUnderline},
      {"Ctrl-F", {"1 2", keys::kHome, keys::kIns, ch(pc_keys::kCtrlF)}, 13.0f, kUnderline},
      {"Ctrl-J", after(on_at_start, ch(pc_keys::kCtrlJ)), 32.0f, kUnderline},
      // switch it off, and the 3 goes at the end of the line either way
      {"End", after(on_at_start, keys::kEnd), 123.0f, kUnderline},
      {"Ctrl-N", after(on_at_start, ch(pc_keys::kCtrlN)), 123.0f, kUnderline},
      {"Ctrl-End", after(on_at_start, keys::kCtrlEnd), 3.0f, kUnderline},
      {"Ctrl-E", after(on_at_start, ch(pc_keys::kCtrlE)), 3.0f, kUnderline},
      {"Esc", after(on_at_start, keys::kEsc), 3.0f, kUnderline},
      {"Ctrl-U", after(on_at_start, ch(pc_keys::kCtrlU)), 3.0f, kUnderline},
      // leave it on: the 3 is inserted
      {"Backspace at 0", after(on_at_start, keys::kBackspace), 32.0f, kInsert},
      {"Del", after(on_at_start, keys::kDel), 32.0f, kInsert},
      {"Tab", after(on_at_start, keys::kTab), 312.0f, kInsert},
      {"Ctrl-T", after(on_at_start, ch(pc_keys::kCtrlT)), 312.0f, kInsert},
      {"F1", after(on_at_start, keys::kF1), 312.0f, kInsert},
      {"F10", after(on_at_start, ext(pc_keys::kF10)), 312.0f, kInsert},
      {"F11", after(on_at_start, ext(pc_keys::kF11)), 312.0f, kInsert},
      {"F12", after(on_at_start, ext(pc_keys::kF12)), 312.0f, kInsert},
      {"a typed character", after(on_at_start, "5"), 5312.0f, kInsert},
      {"Up beeps", after(on_at_start, keys::kUp), 312.0f, kInsert, 1},
      {"Ctrl-G beeps", after(on_at_start, ch(pc_keys::kCtrlG)), 312.0f, kInsert, 1},
      {"Shift-Tab beeps", after(on_at_start, ext(pc_keys::kShiftTab)), 312.0f, kInsert, 1},
      {"Shift-F1 beeps", after(on_at_start, ext(pc_keys::kShiftF1)), 312.0f, kInsert, 1},
  };
  terminal.SetKeysArriveOneByOne(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.PutChar(12);
    terminal.beeps = 0;
    terminal.presents.clear();
    terminal.log.clear();
    std::vector<Key> script = c.script;
    script.insert(script.end(), {"3", "\r"});
    EXPECT_EQ(Read(5, 1, script), c.value);
    EXPECT_EQ(terminal.beeps, c.beeps);
    EXPECT_EQ(ShapeAtWait(Waits() - 1), c.shape);  // the wait for Enter
  }
}

TEST_F(ReadNumberTest, OneByOneTheTwoHundredFiftySixthCharacterIsRefused) {
  terminal.SetKeysArriveOneByOne(true);
  const std::string line = "7" + std::string(255, ' ');
  EXPECT_EQ(Read(1, 1, {line, keys::kEnd, "8\r"}), 7.0f);
  EXPECT_EQ(terminal.beeps, 2);
  // 2 prompt cells and 255 characters: the line ends in column 17 of row 4.
  EXPECT_EQ(console.row(), 5);
}

TEST_F(ReadNumberTest, ATypedAheadGroupThatWouldOverflowTheLineIsRefusedWhole) {
  // 256 characters typed ahead arrive as 16 groups of 16: the last is refused.
  const std::string line = "7" + std::string(238, ' ') + "8" + std::string(16, '9');
  EXPECT_EQ(Read(1, 1, {line, "\r"}), 78.0f);
  EXPECT_EQ(terminal.beeps, 1);
  EXPECT_EQ(CodeAt(console.memory(), 4, 2), '8');  // index 239 at cell 242
  EXPECT_EQ(CodeAt(console.memory(), 4, 3), ' ');
}

TEST_F(ReadNumberTest, ALineAcrossColumnEightyAndWhereEnterLeavesTheCursor) {
  // Typing starts at column 40: the 41st character is in column 80, the 42nd
  // in column 1 of the next row.
  const std::string line = "1" + std::string(39, ' ') + "23";
  struct Case {
    std::vector<Key> keys_before_enter;
    int row_after;
  };
  const Case cases[] = {{{}, 12}, {{keys::kHome}, 11}};
  for (const Case& c : cases) {
    console.PutChar(12);
    console.MoveCursor(10, 38);
    Script({line});
    for (const Key& key : c.keys_before_enter) Script({key});
    Script({"\r"});
    EXPECT_EQ(ReadNumber(console), 123.0f);
    EXPECT_EQ(CodeAt(console.memory(), 10, 40), '1');
    EXPECT_EQ(CodeAt(console.memory(), 10, 80), '2');
    EXPECT_EQ(CodeAt(console.memory(), 11, 1), '3');
    EXPECT_EQ(console.row(), c.row_after);
    EXPECT_EQ(console.column(), 1);
  }
}

TEST_F(ReadNumberTest, TheEditCursorStandsOnItsCellAcrossTheRowEnd) {
  terminal.SetKeysArriveOneByOne(true);
  console.MoveCursor(10, 38);
  Script({std::string(41, '1'), keys::kBackspace, keys::kBackspace, "\r"});
  EXPECT_EQ(ReadNumber(console), numbers::NumberFromLine(std::string(39, '1')).value);
  // The presented cursor after the 41st character: column 1 of the next row,
  // never the pending-wrap position; after Backspace back in column 80.
  bool seen_next_row = false;
  for (const auto& present : terminal.presents) {
    if (present.cursor.row == 11 && present.cursor.column == 1 &&
        present.cursor.shape == CursorShape::kUnderline) {
      seen_next_row = true;
    }
  }
  EXPECT_TRUE(seen_next_row);
  EXPECT_EQ(CodeAt(console.memory(), 10, 78), '1');
  EXPECT_EQ(CodeAt(console.memory(), 10, 79), ' ');
  EXPECT_EQ(CodeAt(console.memory(), 10, 80), ' ');
  EXPECT_EQ(CodeAt(console.memory(), 11, 1), ' ');
}

TEST_F(ReadNumberTest, AnEntryAtThePendingWrapPositionStartsOnTheNextRow) {
  console.MoveCursor(5, 79);
  EXPECT_EQ(ReadNumber((Script({"7\r"}), console)), 7.0f);
  EXPECT_EQ(Shown(5, 79, 2), "? ");
  EXPECT_EQ(CodeAt(console.memory(), 6, 1), '7');
  EXPECT_EQ(console.row(), 7);
}

TEST_F(ReadNumberTest, ARefusedLineIsAnsweredOnTheRowsBelowAndAskedAgain) {
  struct Case {
    const char* line;
    const char* message;  // at (12, 1), or nullptr
  };
  const Case cases[] = {{"abc\r", nullptr}, {"1E39\r", "Overflow"}, {"2.5%\r", "Type mismatch"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    console.PutChar(12);
    console.MoveCursor(11, 1);
    console.PrintLine("untouched");
    EXPECT_EQ(Read(10, 1, {c.line, "5\r"}), 5.0f);
    int row = 12;
    if (c.message) {
      EXPECT_EQ(Shown(row++, 1, static_cast<int>(std::string(c.message).size())), c.message);
    }
    EXPECT_EQ(Shown(11, 1, 9), "untouched");
    EXPECT_EQ(Shown(row++, 1, 15), "Redo from start");
    EXPECT_EQ(Shown(row, 1, 3), "? 5");
    EXPECT_EQ(console.row(), row + 1);
  }
}

// Whether insert mode is on after each key: keys that move, cut or empty
// switch it off before they act; the keys that only change the line at the
// edit position, the ignored keys, the beeping keys and ordinary characters
// leave it on; Ins and Ctrl-R switch it over. Each key comes in "1234" with
// the edit position after the 2 and insert mode on; the cursor shown while
// the editor waits for the Enter after it tells the mode. A new key is one
// more row.
TEST_F(ReadNumberTest, EachKeySwitchesInsertModeOffOrLeavesIt) {
  struct Case {
    const char* name;
    Key key;
    bool insert_after;
  };
  const Case cases[] = {
      {"Esc", keys::kEsc, false},
      {"Ctrl-U", "\x15", false},
      {"Ctrl-E", "\x05", false},
      {"Ctrl-End", keys::kCtrlEnd, false},
      {"Ctrl-K", "\x0b", false},
      {"Home", keys::kHome, false},
      {"Ctrl-N", "\x0e", false},
      {"End", keys::kEnd, false},
      {"Ctrl-]", "\x1d", false},
      {"Left", keys::kLeft, false},
      {"Ctrl-\\", "\x1c", false},
      {"Right", keys::kRight, false},
      {"Ctrl-B", "\x02", false},
      {"Ctrl-Left", keys::kCtrlLeft, false},
      {"Ctrl-F", "\x06", false},
      {"Ctrl-Right", keys::kCtrlRight, false},
      {"Ctrl-J", "\n", false},
      {"Backspace", keys::kBackspace, true},
      {"Del", keys::kDel, true},
      {"Tab", keys::kTab, true},
      {"Ctrl-T", "\x14", true},
      {"F1, ignored", keys::kF1, true},
      {"Up, a beeping key", keys::kUp, true},
      {"Ctrl-G, beeps", "\x07", true},
      {"a digit", "7", true},
      {"Ins", keys::kIns, false},
      {"Ctrl-R", "\x12", false},
  };
  terminal.SetKeysArriveOneByOne(true);
  console.ShowCursor();
  // Seven keys before the one of the case: 1, 2, 3, 4, Left, Left, Ins.
  constexpr std::size_t kEnterIsKey = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.PutChar(12);
    terminal.log.clear();
    terminal.presents.clear();
    try {
      Read(5, 1, {"1234", keys::kLeft, keys::kLeft, keys::kIns, c.key, "\r"});
    } catch (const Fault& fault) {
      ADD_FAILURE() << "fault " << fault.number() << " at line " << fault.site().line;
      continue;
    }
    // The cursor of the last Present before the wait for Enter.
    std::size_t wait = std::string::npos;
    for (std::size_t n = 0; n < kEnterIsKey; ++n) wait = terminal.log.find('W', wait + 1);
    ASSERT_NE(wait, std::string::npos);
    const auto presents = std::count(terminal.log.begin(),
                                     terminal.log.begin() + static_cast<std::ptrdiff_t>(wait), 'P');
    ASSERT_GT(presents, 0);
    EXPECT_EQ(terminal.presents[static_cast<std::size_t>(presents - 1)].cursor.shape,
              c.insert_after ? CursorShape::kInsert : CursorShape::kUnderline);
  }
}

TEST_F(ReadNumberTest, InsertModeIsOffAgainAfterRedoFromStart) {
  terminal.SetKeysArriveOneByOne(true);
  EXPECT_EQ(Read(3, 1, {keys::kIns, "x\r", "12", keys::kHome, "3\r"}), 32.0f);
  // Insert mode was on for the x; the new entry waits for its first key
  // with the overwrite cursor.
  EXPECT_EQ(ShapeAtWait(1), CursorShape::kInsert);
  EXPECT_EQ(ShapeAtWait(3), CursorShape::kUnderline);
}

TEST_F(ReadNumberTest, TheCursorShapesFollowTheInsertMode) {
  terminal.SetKeysArriveOneByOne(true);
  console.ShowCursor();
  EXPECT_EQ(Read(3, 1, {"1", keys::kIns, "2", keys::kIns, "\r"}), 12.0f);
  // Shown while waiting for a key (underline, or the insert block), hidden
  // while a typed character is dealt with; afterwards as before the call.
  using enum CursorShape;
  const std::vector<CursorShape> expected = {kUnderline, kHidden, kUnderline, kInsert,
                                             kHidden,    kInsert, kUnderline};
  EXPECT_EQ(terminal.shapes, expected);
  EXPECT_EQ(console.cursor_shape(), kUnderline);
}

TEST_F(ReadNumberTest, AHiddenCursorStaysHiddenAfterTheEntry) {
  EXPECT_EQ(Read(3, 1, {"1\r"}), 1.0f);
  EXPECT_EQ(console.cursor_shape(), CursorShape::kHidden);
}

TEST_F(ReadNumberTest, OnlyTheChangedCellsAreSentWhileTyping) {
  terminal.SetKeysArriveOneByOne(true);
  EXPECT_EQ(Read(3, 1, {"123456", keys::kBackspace, "\r"}), 12345.0f);
  // After the first Present (the whole screen with the prompt) no Present
  // sends more than the one cell a key changed: six typed, one blanked.
  ASSERT_GE(terminal.presents.size(), 8u);
  int cells = 0;
  for (std::size_t i = 1; i < terminal.presents.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(terminal.presents[i].changed_cells, 1);
    cells += terminal.presents[i].changed_cells;
  }
  EXPECT_EQ(cells, 7);
}

TEST_F(ReadNumberTest, BreakKeysEndTheRunAtTheEndOfTheLine) {
  for (const KeyEvent key : {keys::kCtrlC, keys::kBreak}) {
    console.PutChar(12);
    terminal.discards = 0;
    EXPECT_EQ(FaultOf(4, 1, {"123", keys::kHome, key, "9"}), error::kBreak);
    EXPECT_EQ(console.row(), 4);
    EXPECT_EQ(console.column(), 6);  // after "? 123"
    EXPECT_EQ(terminal.discards, 1);
    EXPECT_EQ(terminal.keys_left(), 0u);
  }
}

TEST_F(ReadNumberTest, RedirectedInputEndingBeforeEnterIsInputPastEndOfFile) {
  terminal.SetRedirectedInput(true);
  EXPECT_EQ(FaultOf(4, 1, {"12", keys::kHome}), error::kInputPastEndOfFile);
  EXPECT_EQ(Shown(4, 1, 4), "? 12");
  EXPECT_EQ(console.column(), 5);
}

TEST_F(ReadNumberTest, RedirectedLinesEndWithCarriageReturns) {
  terminal.SetRedirectedInput(true);
  EXPECT_EQ(Read(4, 1, {"15\r\n"}), 15.0f);
  EXPECT_EQ(Read(5, 1, {"3\r"}), 3.0f);
}

}  // namespace
}  // namespace quorvantel::console
