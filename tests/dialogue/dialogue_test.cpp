// The whole dialogue on the in-memory terminal, run in a scratch directory:
// the finished form cell by cell, the road of one conversion from start-up
// to shutdown, the answer loop, odd entries, fatal errors and the start-up
// positions.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/screen_memory.hpp"
#include "dialogue/interactive.hpp"
#include "dialogue/snapshot.hpp"
#include "dialogue/snapshot_test_support.hpp"
#include "e2e/finished_form.hpp"
#include "support/fake_terminal.hpp"

namespace quorvantel::dialogue {
namespace {

namespace keys = console::fake::keys;
using console::CellOffset;
using console::KeyEvent;
using console::ScreenMemory;
using console::fake::AttributeAt;
using console::fake::CodeAt;
using console::fake::RowText;

// The fake terminal, also keeping the screen as it was shown when each key
// was taken, and able to act (as another program would) just before a key
// is handed out.
class RecordingTerminal : public console::fake::FakeTerminal {
 public:
  struct KeyMoment {
    KeyEvent key;
    ScreenMemory screen;
  };

  using FakeTerminal::FakeTerminal;

  void Present(const ScreenMemory& screen, const console::CursorView& cursor) override {
    shown_ = screen;
    FakeTerminal::Present(screen, cursor);
  }
  KeyEvent WaitKey() override {
    const KeyEvent key = FakeTerminal::WaitKey();
    if (key.kind != KeyEvent::Kind::kEndOfInput) {
      if (before_key_ && before_key_(key)) before_key_ = nullptr;
      moments.push_back({key, shown_});
    }
    return key;
  }

  // `action` runs before each key is handed out until it answers true.
  void BeforeKey(std::function<bool(KeyEvent)> action) { before_key_ = std::move(action); }

  // The screen shown when the `occurrence`-th (from 0) `key` was taken.
  const ScreenMemory& ScreenAtKey(KeyEvent key, int occurrence = 0) const {
    for (const KeyMoment& moment : moments) {
      if (moment.key == key && occurrence-- == 0) return moment.screen;
    }
    ADD_FAILURE() << "key " << int{key.code} << " was not taken";
    return shown_;
  }

  std::vector<KeyMoment> moments;

 private:
  ScreenMemory shown_{};
  std::function<bool(KeyEvent)> before_key_;
};

KeyEvent Char(char c) { return KeyEvent::Character(static_cast<std::uint8_t>(c)); }

// What a run of the dialogue left behind.
struct Outcome {
  int status = -1;
  ScreenMemory start{};
  ScreenMemory end{};
  int row = 0;
  int column = 0;
  int attribute = 0;
};

Outcome RunOn(RecordingTerminal& terminal, SnapshotFiles& files = SystemSnapshotFiles()) {
  console::Console console(terminal);
  Outcome outcome;
  outcome.start = console.memory();
  outcome.status = RunReported(console, files);
  outcome.end = console.memory();
  outcome.row = console.row();
  outcome.column = console.column();
  outcome.attribute = console.attribute();
  return outcome;
}

// The rows 5 to 14, columns 25 to 58 of a screen: the form and nothing else.
std::string FormArea(const ScreenMemory& screen) {
  std::string area;
  for (int row = 5; row <= 14; ++row) {
    const std::size_t from = CellOffset(row, 25);
    area.append(screen.begin() + static_cast<long>(from), screen.begin() + static_cast<long>(from + 2 * 34));
  }
  return area;
}

class DialogueTest : public snapshot_testing::InScratchDirectory {
 protected:
  static bool SnapshotExists() { return std::filesystem::exists(snapshot_testing::kName); }
};

TEST(FinishedFormPicture, RowsEndAtTheRightBorder) {
  for (int row = 5; row <= 14; ++row) {
    EXPECT_EQ(testing::kFinishedFormRows[static_cast<std::size_t>(row - 4)].size(), 38u) << row;
  }
}

TEST_F(DialogueTest, FinishedFormIsThePictureCellByCell) {
  RecordingTerminal terminal;
  terminal.Type("15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);  // the keys run out at the question

  EXPECT_EQ(outcome.status, 0);
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      const bool in_picture = row >= testing::kPictureFirstRow && row <= testing::kPictureLastRow &&
                              column >= testing::kPictureFirstColumn && column <= testing::kPictureLastColumn;
      const std::uint8_t code = in_picture ? testing::Cp437Of(testing::PictureGlyph(row, column)) : ' ';
      const int colour = in_picture ? testing::PictureColour(row, column) : 7;
      ASSERT_EQ(CodeAt(outcome.end, row, column), code) << row << "," << column;
      ASSERT_EQ(AttributeAt(outcome.end, row, column), colour) << row << "," << column;
    }
  }
  EXPECT_TRUE(std::equal(outcome.end.begin() + console::kShownBytes, outcome.end.end(),
                         outcome.start.begin() + console::kShownBytes));
  EXPECT_EQ(outcome.row, testing::kFinishedCursorRow);
  EXPECT_EQ(outcome.column, testing::kFinishedCursorColumn);
  EXPECT_EQ(terminal.shown_cursor().row, testing::kFinishedCursorRow);
  EXPECT_EQ(terminal.shown_cursor().column, testing::kFinishedCursorColumn);
  EXPECT_EQ(terminal.shown_cursor().shape, console::CursorShape::kUnderline);
}

TEST_F(DialogueTest, OneConversionFromStartUpToShutdown) {
  RecordingTerminal terminal({20, 1});
  terminal.Type("5\r3\r2024\rN");
  const Outcome outcome = RunOn(terminal);

  const ScreenMemory& form = terminal.ScreenAtKey(Char('N'));
  EXPECT_EQ(RowText(form, 9, 28, 21), "Miladi >    5/03/2024");
  EXPECT_EQ(RowText(form, 10, 41, 7), "TUESDAY");
  EXPECT_EQ(AttributeAt(form, 10, 41), 14);
  EXPECT_EQ(RowText(form, 11, 28, 21), "Hegira >   25/08/1445");

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.end, outcome.start);
  EXPECT_FALSE(SnapshotExists());
  EXPECT_EQ(outcome.row, 19);
  EXPECT_EQ(outcome.column, 1);
  EXPECT_EQ(outcome.attribute, 7);
  EXPECT_TRUE(terminal.report.empty());
}

TEST_F(DialogueTest, WhileRunningTheSnapshotHoldsTheStartUpScreen) {
  RecordingTerminal terminal({3, 9});
  terminal.Type("15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(snapshot_testing::ReadAllBytes(snapshot_testing::kName),
            snapshot_testing::SnapshotBytes(outcome.start));
}

TEST_F(DialogueTest, AnswerLoopEchoesOtherKeysAndTakesLowerCaseAnswers) {
  RecordingTerminal terminal;
  // Ctrl-Break at the question is dropped; the other keys are echoed.
  terminal.Type("15\r3\r2024\r").Press(keys::kBreak).Type("a").Press(keys::kF1);
  terminal.Type("\x0c" "y" "1\r1\r2000\rn");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(outcome.status, 0);

  EXPECT_EQ(CodeAt(terminal.ScreenAtKey(Char('a')), 13, 43), ' ');  // nothing for the break

  const ScreenMemory& after_a = terminal.ScreenAtKey(keys::kF1);
  EXPECT_EQ(CodeAt(after_a, 13, 43), 'A');
  EXPECT_EQ(AttributeAt(after_a, 13, 43), 11);

  const ScreenMemory& after_f1 = terminal.ScreenAtKey(Char('\x0c'));
  EXPECT_EQ(CodeAt(after_f1, 13, 43), 0);
  EXPECT_EQ(CodeAt(after_f1, 13, 44), ';');

  const ScreenMemory& after_ctrl_l = terminal.ScreenAtKey(Char('y'));
  for (int row = 1; row <= console::kWindowRows; ++row) {
    EXPECT_EQ(RowText(after_ctrl_l, row, 1, 80), std::string(80, ' ')) << row;
  }

  // Y draws a fresh form: the second pass starts on the same screen as the
  // first, without the results, the question or the echoed keys.
  EXPECT_EQ(FormArea(terminal.ScreenAtKey(Char('1'), 1)), FormArea(terminal.ScreenAtKey(Char('1'), 0)));
  EXPECT_FALSE(SnapshotExists());
}

TEST_F(DialogueTest, RefusedDayIsAskedAgainBelowTheForm) {
  RecordingTerminal terminal;
  terminal.Type("x\r15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(RowText(outcome.end, 12, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(outcome.end, 13, 1, 5), "? 15 ");
  EXPECT_EQ(RowText(outcome.end, 9, 28, 21), "Miladi >   15/03/2024");
}

TEST_F(DialogueTest, OverflowingDayIsAskedAgainAfterItsMessage) {
  RecordingTerminal terminal;
  terminal.Type("1E39\r15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(RowText(outcome.end, 11, 1, 24), std::string(24, ' '));
  EXPECT_EQ(RowText(outcome.end, 12, 1, 9), "Overflow ");
  EXPECT_EQ(RowText(outcome.end, 13, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(outcome.end, 14, 1, 5), "? 15 ");
  EXPECT_EQ(RowText(outcome.end, 9, 28, 21), "Miladi >   15/03/2024");
}

TEST_F(DialogueTest, LongEntryKeepsWhatItWroteRightOfTheClearedColumns) {
  // The day 1.5E1 typed in 20 characters, columns 40 to 59.
  RecordingTerminal terminal;
  terminal.Type("0000000000000001.5e1\r3\r2024\ry1\r1\r2000\r");
  RunOn(terminal);

  const ScreenMemory& results = terminal.ScreenAtKey(Char('y'));
  EXPECT_EQ(RowText(results, 9, 28, 21), "Miladi >   15/03/2024");
  EXPECT_EQ(RowText(results, 10, 56, 4), ".5e1");
  for (int column = 56; column <= 59; ++column) EXPECT_EQ(AttributeAt(results, 10, column), 14);

  // The next pass mends the frame; column 59 lies outside it and keeps the "1".
  const ScreenMemory& next_form = terminal.ScreenAtKey(Char('1'), 2);
  EXPECT_EQ(RowText(next_form, 10, 56, 2), "  ");
  EXPECT_EQ(CodeAt(next_form, 10, 58), 186);
  EXPECT_EQ(CodeAt(next_form, 10, 59), '1');
}

TEST_F(DialogueTest, OverflowInTheConversionEndsWithTheFormAndTheSnapshotLeft) {
  RecordingTerminal terminal;
  terminal.Type("1\r1\r1E30\r");
  const Outcome outcome = RunOn(terminal);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(RowText(outcome.end, 9, 28, 22), "Miladi >    1/01/1E+30");
  EXPECT_EQ(RowText(outcome.end, 6, 28, 19), "QUORVANTEL  Ver 1.3");
  EXPECT_TRUE(std::regex_search(
      terminal.report, std::regex("\r\nOverflow in module MOXR     at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
      << terminal.report;
  EXPECT_NE(terminal.report.find("Hit any key to return to system"), std::string::npos);
  EXPECT_FALSE(terminal.pauses.empty());
  EXPECT_EQ(std::filesystem::file_size(snapshot_testing::kName), kSnapshotFileSize);
}

TEST_F(DialogueTest, SnapshotRemovedBeforeShutdownLeavesTheForm) {
  RecordingTerminal terminal;
  terminal.Type("15\r3\r2024\rn");
  terminal.BeforeKey([](KeyEvent key) {
    if (key != Char('n')) return false;
    std::filesystem::remove(snapshot_testing::kName);
    return true;
  });
  const Outcome outcome = RunOn(terminal);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(terminal.report.find("\r\nFile not found in module"), std::string::npos) << terminal.report;
  EXPECT_EQ(RowText(outcome.end, 9, 28, 21), "Miladi >   15/03/2024");
  EXPECT_EQ(RowText(outcome.end, 13, 28, 16), "Any more Y/N ? N");
  EXPECT_EQ(outcome.attribute, 11);
}

// The system's files, except that the disk fills up after half of every write.
class FullDisk : public SnapshotFiles {
 public:
  int CurrentDirectory() override { return system_.CurrentDirectory(); }
  int Open(const std::string& path, OpenMode mode, int& handle) override {
    return system_.Open(path, mode, handle);
  }
  int Facts(int handle, FileFacts& facts) override { return system_.Facts(handle, facts); }
  int FactsOfName(const std::string& path, FileFacts& facts) override {
    return system_.FactsOfName(path, facts);
  }
  int Lock(int handle, LockMode mode) override { return system_.Lock(handle, mode); }
  int ReadAt(int handle, std::uint64_t position, void* bytes, std::size_t count,
             std::size_t& moved) override {
    return system_.ReadAt(handle, position, bytes, count, moved);
  }
  int Read(int handle, void* bytes, std::size_t count, std::size_t& moved) override {
    return system_.Read(handle, bytes, count, moved);
  }
  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    const int answer = system_.Write(handle, bytes, count / 2, moved);
    return answer != 0 ? answer : ENOSPC;
  }
  int Truncate(int handle, std::uint64_t length) override { return system_.Truncate(handle, length); }
  int Close(int handle) override { return system_.Close(handle); }
  int Remove(const std::string& path) override { return system_.Remove(path); }

 private:
  SnapshotFiles& system_ = SystemSnapshotFiles();
};

TEST_F(DialogueTest, FullDiskEndsTheRunBeforeAnythingIsDrawn) {
  RecordingTerminal terminal({8, 4});
  terminal.Type("15\r3\r2024\rn");
  FullDisk files;
  const Outcome outcome = RunOn(terminal, files);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(terminal.report.find("\r\nDisk full in module"), std::string::npos) << terminal.report;
  EXPECT_EQ(outcome.end, outcome.start);
  EXPECT_TRUE(terminal.moments.empty());  // no key was read
}

TEST_F(DialogueTest, CursorEndsOneRowAboveItsStartUpRowNeverAboveRowOne) {
  struct Case {
    console::ScreenPosition start;
    int row, column;
  };
  const Case cases[] = {{{1, 5}, 1, 5}, {{2, 80}, 1, 80}, {{12, 5}, 11, 5}, {{25, 7}, 23, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start.row << "," << c.start.column);
    RecordingTerminal terminal(c.start);
    terminal.Type("1\r1\r2000\rn");
    const Outcome outcome = RunOn(terminal);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.row, c.row);
    EXPECT_EQ(outcome.column, c.column);
    EXPECT_FALSE(SnapshotExists());
  }
}

}  // namespace
}  // namespace quorvantel::dialogue
