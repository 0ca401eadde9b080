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
#include "dialogue/form_layout.hpp"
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

// The rows and columns of the frame: the form and nothing else.
std::string FormArea(const ScreenMemory& screen) {
  std::string area;
  for (int row = kFrameTopRow; row <= kFrameBottomRow; ++row) {
    const std::size_t from = CellOffset(row, kFrameColumn);
    area.append(screen.begin() + static_cast<long>(from),
                screen.begin() + static_cast<long>(from + 2 * kFrameWidth));
  }
  return area;
}

// The text of `length` cells of `row` from the form's text column.
std::string FormText(const ScreenMemory& screen, int row, std::size_t length) {
  return RowText(screen, row, kTextColumn, static_cast<int>(length));
}
std::string Caption(std::string_view caption, std::string_view text) {
  return std::string(caption) + std::string(text);
}

class DialogueTest : public snapshot_testing::InScratchDirectory {
 protected:
  static bool SnapshotExists() { return std::filesystem::exists(snapshot_testing::kName); }
};

TEST(FinishedFormPicture, RowsEndAtTheRightBorder) {
  for (int row = 5; row <= 14; ++row) {
    EXPECT_EQ(testing::FinishedFormRows()[static_cast<std::size_t>(row - 4)].size(), 38u) << row;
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
                              column >= testing::kPictureFirstColumn &&
                              column <= testing::kPictureLastColumn;
      const std::uint8_t code =
          in_picture ? testing::Cp437Of(testing::PictureGlyph(row, column)) : ' ';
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
  EXPECT_EQ(FormText(form, kMiladiRow, 21), Caption(kMiladiCaption, " 5/03/2024"));
  EXPECT_EQ(RowText(form, kWeekdayRow, kWeekdayColumn, 7), "TUESDAY");
  EXPECT_EQ(AttributeAt(form, kWeekdayRow, kWeekdayColumn), kEntryColour);
  EXPECT_EQ(FormText(form, kHegiraRow, 21), Caption(kHegiraCaption, "25/08/1445"));

  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.end, outcome.start);
  EXPECT_FALSE(SnapshotExists());
  EXPECT_EQ(outcome.row, 19);
  EXPECT_EQ(outcome.column, 1);
  EXPECT_EQ(outcome.attribute, kShutdownColour);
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
  terminal.Type(
      "\x0c"
      "y"
      "1\r1\r2000\rn");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(outcome.status, 0);

  EXPECT_EQ(CodeAt(terminal.ScreenAtKey(Char('a')), kQuestionRow, kAnswerColumn),
            ' ');  // nothing for the break

  const ScreenMemory& after_a = terminal.ScreenAtKey(keys::kF1);
  EXPECT_EQ(CodeAt(after_a, kQuestionRow, kAnswerColumn), 'A');
  EXPECT_EQ(AttributeAt(after_a, kQuestionRow, kAnswerColumn), kFrameColour);

  // An extended key: code 0, then its scan code as a character.
  const ScreenMemory& after_f1 = terminal.ScreenAtKey(Char('\x0c'));
  EXPECT_EQ(CodeAt(after_f1, kQuestionRow, kAnswerColumn), 0);
  EXPECT_EQ(CodeAt(after_f1, kQuestionRow, kAnswerColumn + 1), ';');

  const ScreenMemory& after_ctrl_l = terminal.ScreenAtKey(Char('y'));
  for (int row = 1; row <= console::kWindowRows; ++row) {
    EXPECT_EQ(RowText(after_ctrl_l, row, 1, 80), std::string(80, ' ')) << row;
  }

  // Y draws a fresh form: the second pass starts on the same screen as the
  // first, without the results, the question or the echoed keys.
  EXPECT_EQ(FormArea(terminal.ScreenAtKey(Char('1'), 1)),
            FormArea(terminal.ScreenAtKey(Char('1'), 0)));
  EXPECT_FALSE(SnapshotExists());
}

TEST_F(DialogueTest, RefusedDayIsAskedAgainBelowTheForm) {
  RecordingTerminal terminal;
  terminal.Type("x\r15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(RowText(outcome.end, kDayRow + 2, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(outcome.end, kDayRow + 3, 1, 5), "? 15 ");
  EXPECT_EQ(FormText(outcome.end, kMiladiRow, 21), Caption(kMiladiCaption, "15/03/2024"));
}

TEST_F(DialogueTest, OverflowingDayIsAskedAgainAfterItsMessage) {
  RecordingTerminal terminal;
  terminal.Type("1E39\r15\r3\r2024\r");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(RowText(outcome.end, kDayRow + 1, 1, kFrameColumn - 1),
            std::string(kFrameColumn - 1, ' '));
  EXPECT_EQ(RowText(outcome.end, kDayRow + 2, 1, 9), "Overflow ");
  EXPECT_EQ(RowText(outcome.end, kDayRow + 3, 1, 15), "Redo from start");
  EXPECT_EQ(RowText(outcome.end, kDayRow + 4, 1, 5), "? 15 ");
  EXPECT_EQ(FormText(outcome.end, kMiladiRow, 21), Caption(kMiladiCaption, "15/03/2024"));
}

TEST_F(DialogueTest, LongEntryKeepsWhatItWroteRightOfTheClearedColumns) {
  // The day 1.5E1 typed in 20 characters, columns 40 to 59.
  RecordingTerminal terminal;
  terminal.Type("0000000000000001.5e1\r3\r2024\ry1\r1\r2000\r");
  RunOn(terminal);

  constexpr int kFirstKept = kClearColumn + kClearWidth;  // column 56
  const ScreenMemory& results = terminal.ScreenAtKey(Char('y'));
  EXPECT_EQ(FormText(results, kMiladiRow, 21), Caption(kMiladiCaption, "15/03/2024"));
  EXPECT_EQ(RowText(results, kDayRow, kFirstKept, 4), ".5e1");
  for (int column = kFirstKept; column <= kFrameLastColumn + 1; ++column) {
    EXPECT_EQ(AttributeAt(results, kDayRow, column), kEntryColour);
  }

  // The next pass mends the frame; column 59 lies outside it and keeps the "1".
  const ScreenMemory& next_form = terminal.ScreenAtKey(Char('1'), 2);
  EXPECT_EQ(RowText(next_form, kDayRow, kFirstKept, 2), "  ");
  EXPECT_EQ(CodeAt(next_form, kDayRow, kFrameLastColumn), kSideLineCharacters.right);
  EXPECT_EQ(CodeAt(next_form, kDayRow, kFrameLastColumn + 1), '1');
}

// The longest weekday name fills columns 41 to 49. A date text longer than
// 19 characters is not shortened: it runs over the right border and on
// outside the frame, where it stays after the next pass mends the border.
TEST_F(DialogueTest, WednesdayAndOverlongDateTexts) {
  RecordingTerminal terminal;
  terminal.Type(
      "13\r3\r2024\r"
      "y"
      ".1234567\r1.234567\r2000\r"
      "y"
      "2\r3\r123456789\r"
      "n");
  EXPECT_EQ(RunOn(terminal).status, 0);

  const ScreenMemory& wednesday = terminal.ScreenAtKey(Char('y'), 0);
  EXPECT_EQ(RowText(wednesday, kWeekdayRow, kWeekdayColumn - 1, 11), " WEDNESDAY ");
  for (int column = kWeekdayColumn; column < kWeekdayColumn + 9; ++column) {
    EXPECT_EQ(AttributeAt(wednesday, kWeekdayRow, column), kEntryColour) << column;
  }
  EXPECT_EQ(FormText(wednesday, kHegiraRow, 21), Caption(kHegiraCaption, "03/09/1445"));

  // 22 characters from column 39: over the border, to column 60.
  const ScreenMemory& long_miladi = terminal.ScreenAtKey(Char('y'), 1);
  const std::string miladi = Caption(kMiladiCaption, ".1234567/1.234567/2000");
  EXPECT_EQ(FormText(long_miladi, kMiladiRow, miladi.size() + 1), miladi + " ");
  EXPECT_EQ(AttributeAt(long_miladi, kMiladiRow, kFrameLastColumn), kDateColour);
  EXPECT_EQ(AttributeAt(long_miladi, kMiladiRow, kFrameLastColumn + 2), kDateColour);

  // The next pass draws the border again; what lay outside the frame stays.
  // Its Hegira text, 26 characters, runs on to column 64.
  const ScreenMemory& long_hegira = terminal.ScreenAtKey(Char('n'));
  EXPECT_EQ(FormText(long_hegira, kMiladiRow, 29), Caption(kMiladiCaption, " 2/03/1.234568E+08"));
  EXPECT_EQ(CodeAt(long_hegira, kMiladiRow, kFrameLastColumn), kSideLineCharacters.right);
  EXPECT_EQ(RowText(long_hegira, kMiladiRow, kFrameLastColumn + 1, 3), "00 ");
  const std::string hegira = Caption(kHegiraCaption, "2.91466E+11/12/1.27245E+08");
  EXPECT_EQ(FormText(long_hegira, kHegiraRow, hegira.size() + 1), hegira + " ");
  EXPECT_EQ(AttributeAt(long_hegira, kHegiraRow, kTextColumn + static_cast<int>(hegira.size()) - 1),
            kDateColour);
  EXPECT_EQ(CodeAt(long_hegira, kFrameBottomRow, kFrameLastColumn), kBottomBorderCharacters.right);
}

TEST_F(DialogueTest, OverflowInTheConversionEndsWithTheFormAndTheSnapshotLeft) {
  RecordingTerminal terminal;
  terminal.Type("1\r1\r1E30\r");
  const Outcome outcome = RunOn(terminal);

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(FormText(outcome.end, kMiladiRow, 22), Caption(kMiladiCaption, " 1/01/1E+30"));
  EXPECT_EQ(FormText(outcome.end, kBannerRow, kBanner.size()), kBanner);
  EXPECT_TRUE(std::regex_search(
      terminal.report,
      std::regex("\r\nOverflow in module MOXR     at address [0-9A-F]{4}:[0-9A-F]{4}\r\n")))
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
  EXPECT_NE(terminal.report.find("\r\nFile not found in module"), std::string::npos)
      << terminal.report;
  EXPECT_EQ(FormText(outcome.end, kMiladiRow, 21), Caption(kMiladiCaption, "15/03/2024"));
  EXPECT_EQ(FormText(outcome.end, kQuestionRow, 16), Caption(kQuestion, "N"));
  EXPECT_EQ(outcome.attribute, kFrameColour);
}

// The system's files, except that the disk fills up after half of every write.
class FullDisk : public snapshot_testing::RealFiles {
 public:
  int Write(int handle, const void* bytes, std::size_t count, std::size_t& moved) override {
    const int answer = real_.Write(handle, bytes, count / 2, moved);
    return answer != 0 ? answer : ENOSPC;
  }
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

// The start-up cursor is asked for at the end, where it is used: every
// frame before shows without the terminal's answer.
TEST_F(DialogueTest, StartUpCursorIsAskedForOnlyAtShutdown) {
  RecordingTerminal terminal({12, 5});
  terminal.Type("1\r1\r2000\rn");
  const Outcome outcome = RunOn(terminal);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.row, 11);
  EXPECT_EQ(terminal.startup_asks, 1);
  // The one Present after it is the last one, of the restored screen.
  ASSERT_FALSE(terminal.presents.empty());
  EXPECT_EQ(terminal.presents_before_startup_ask, terminal.presents.size() - 1);
}

}  // namespace
}  // namespace quorvantel::dialogue
