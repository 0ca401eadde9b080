// The real program on terminals without an alternate screen (TERM=linux,
// TERM=vt100), read through a terminal emulator: the form is drawn over the
// user's text without wiping it, the end blanks only what the program drew,
// and what is sent keeps to what the terminal's entry has.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>
#include <vector>

#include "dialogue/form_layout.hpp"
#include "e2e/program_session.hpp"
#include "support/in_scratch_directory.hpp"

namespace quorvantel::testing {
namespace {

using namespace dialogue;  // the form's layout

// Nineteen lines of the user's, every third in colour, the cursor below them.
std::string UserText() {
  std::string text;
  for (int line = 1; line <= 19; ++line) {
    text += line % 3 == 0 ? "\x1b[33mshell line " + std::to_string(line) + "\x1b[m\r\n"
                          : "shell line " + std::to_string(line) + "\r\n";
  }
  return text;
}

struct PlainRun {
  ScreenImage before;
  ScreenImage during;
  ScreenImage after;
  std::string sent;
  int status = -1;
  bool form_seen = false;
};

class PlainTerminal : public InScratchDirectory {
 protected:
  PlainTerminal() : InScratchDirectory("qv-plain") {}

  PlainRun RunOn(const Environment& environment) {
    ProgramSession program;
    PlainRun run;
    EXPECT_TRUE(
        program.ShowBeforeStart(UserText(), [&] { return program.terminal().CursorRow() == 20; }));
    run.before = program.Image();
    const std::string modes = program.Stty();
    const std::size_t users = program.output().size();
    Launch launch = ProgramSession::ProgramLaunch(directory());
    launch.environment = environment;
    EXPECT_TRUE(program.Start(launch));
    // The whole form is drawn once its bottom border is there and the
    // cursor has gone to the day's entry, the last thing a frame places.
    const EmulatedTerminal& terminal = program.terminal();
    const auto drawn = [&](int row, int column) {
      const char32_t glyph = terminal.Cell(row, column).glyph;
      return glyph != U' ' && glyph != 0;
    };
    run.form_seen = program.PumpUntil(
        [&] {
          return terminal.Row(kDayRow).find("Day    >  ?") != std::string::npos &&
                 drawn(kFrameBottomRow, kFrameColumn) && drawn(kFrameBottomRow, kFrameLastColumn) &&
                 terminal.CursorRow() == kDayRow && terminal.CursorColumn() == kEntryColumn + 2;
        },
        5000);
    run.during = program.Image();
    EXPECT_TRUE(program.Type("15\r3\r2024\r"));
    EXPECT_TRUE(program.PumpUntil(
        [&] { return terminal.Row(kQuestionRow).find("Any more Y/N ?") != std::string::npos; },
        5000));
    EXPECT_TRUE(program.Type("n"));
    run.status = program.WaitForEnd(5000);
    EXPECT_TRUE(program.output_complete());
    run.after = program.Image();
    run.sent = program.output().substr(users);  // what the program sent
    EXPECT_EQ(program.Stty(), modes);
    return run;
  }
};

// The cells of one row of an image.
std::vector<ScreenImage::Cell> RowCells(const ScreenImage& image, int row, int from = 1,
                                        int to = 80) {
  return {image.cells.begin() + (row - 1) * 80 + (from - 1),
          image.cells.begin() + (row - 1) * 80 + to};
}

void ExpectUserTextKept(const PlainRun& run) {
  ASSERT_TRUE(run.form_seen);
  // While the form is up, everything outside rows 5 to 14, columns 25 to
  // 58 is as the user left it, colours and all.
  for (int row = 1; row <= 25; ++row) {
    if (row >= 5 && row <= 14) {
      EXPECT_EQ(RowCells(run.during, row, 1, 24), RowCells(run.before, row, 1, 24))
          << "row " << row;
      EXPECT_EQ(RowCells(run.during, row, 59, 80), RowCells(run.before, row, 59, 80))
          << "row " << row;
    } else {
      EXPECT_EQ(RowCells(run.during, row), RowCells(run.before, row)) << "row " << row;
    }
  }
  // At the end only what the program drew is blank again: every cell as
  // before the run.
  ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(RowCells(run.after, row), RowCells(run.before, row)) << "row " << row;
}

TEST_F(PlainTerminal, LinuxConsoleKeepsTheUsersTextAroundTheForm) {
  const PlainRun run = RunOn({{"TERM", "linux"}, {"LC_ALL", "C.UTF-8"}});
  ExpectUserTextKept(run);
  EXPECT_EQ(run.sent.find("\x1b[2J"), std::string::npos) << "the screen was erased";
  EXPECT_EQ(run.sent.find("\x1b[?1049h"), std::string::npos);
  // Its own cursor shapes, and the default one given back at the end.
  EXPECT_NE(run.sent.find("\x1b[?2c"), std::string::npos);
  EXPECT_TRUE(run.sent.ends_with("\x1b[?0c\x1b[?25h") || run.sent.ends_with("\x1b[?0c"))
      << ::testing::PrintToString(
             run.sent.substr(run.sent.size() - std::min<std::size_t>(run.sent.size(), 40)));
  EXPECT_EQ(run.sent.find(" q"), std::string::npos);
}

TEST_F(PlainTerminal, Vt100GetsNothingItsEntryLacks) {
  const PlainRun run = RunOn({{"TERM", "vt100"}, {"LC_ALL", "C"}});
  ExpectUserTextKept(run);
  for (const char c : run.sent) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "not ASCII";
  // No colours, no erasing of characters, no cursor shapes, no hidden
  // cursor: of the control sequences only cursor moves and the question for
  // the cursor position.
  const std::regex sequence("\x1b\\[[0-9;?]*[ -/]*[@-~]");
  for (auto it = std::sregex_iterator(run.sent.begin(), run.sent.end(), sequence);
       it != std::sregex_iterator(); ++it) {
    const std::string text = it->str();
    const char final = text.back();
    EXPECT_TRUE(final == 'H' || text == "\x1b[6n") << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace quorvantel::testing
