// The real program on a pseudo-terminal, read through a terminal emulator,
// each run in a fresh directory: what the user sees, what is left of the
// user's terminal afterwards, and the snapshot file on the disk.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "dialogue/form_layout.hpp"
#include "e2e/finished_form.hpp"
#include "e2e/program_session.hpp"
#include "support/in_scratch_directory.hpp"
#include "support/palette_index.hpp"

namespace quorvantel::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using namespace dialogue;  // the form's layout

constexpr std::string_view kSnapshotName = "picture.xnq";
constexpr std::size_t kSnapshotSize = 16391;
// What the terminal shows of the question and the day's prompt: the
// emulator's rows end at their last glyph.
const std::string kQuestionShown =
    std::string(kQuestion.substr(0, kQuestion.find_last_not_of(' ') + 1));
const std::string kDayPrompt = std::string(kDayCaption) + "  ?";
constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

int ExitStatus(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

class ProgramTest : public InScratchDirectory {
 protected:
  ProgramTest() : InScratchDirectory("qv-e2e") {}

  fs::path snapshot() const { return directory() / kSnapshotName; }

  // Lines of the user's own (nineteen unless told), some in colour, leaving
  // the cursor in column 1 of the row below them; then the program.
  void StartAfterUserText(int lines = 19) { StartAfterUserTextIn(directory(), lines); }
  void StartAfterUserTextIn(const fs::path& where, int lines = 19) {
    std::string text;
    for (int line = 1; line <= lines; ++line) {
      text += line % 3 == 0 ? "\x1b[33mshell line " + std::to_string(line) + "\x1b[m\n"
                            : "shell line " + std::to_string(line) + "\n";
    }
    ASSERT_TRUE(session_.ShowBeforeStart(
        text, [&] { return session_.terminal().CursorRow() == lines + 1; }));
    if (lines > 0) {
      ASSERT_EQ(session_.terminal().Row(1), "shell line 1");
    }
    before_ = session_.Image();
    modes_ = session_.Stty();
    session_.Start(where);
  }

  // Types the three entries and waits for the question.
  void Convert(std::string_view day, std::string_view month, std::string_view year) {
    ASSERT_TRUE(session_.Shows(kDayPrompt)) << session_.terminal().Row(10);
    session_.Type(std::string(day) + "\r" + std::string(month) + "\r" + std::string(year) + "\r");
    ASSERT_TRUE(session_.Shows(kQuestionShown));
    ASSERT_TRUE(session_.CursorAt(kFinishedCursorRow, kFinishedCursorColumn));
  }

  void ExpectUserTerminalAsBefore() {
    EXPECT_TRUE(session_.Image() == before_) << "row 1: " << session_.terminal().Row(1);
    EXPECT_EQ(session_.terminal().CursorRow(), before_.cursor_row);
    EXPECT_EQ(session_.terminal().CursorColumn(), before_.cursor_column);
    EXPECT_EQ(session_.Stty(), modes_);
  }

  // Replays what the program wrote up to the moment it gave the screen
  // back: its own screen then shows the snapshot put back (blanks, as it
  // cannot read the user's) and its cursor at (row, column).
  void ExpectLastFrameCursorAt(int row, int column) {
    const std::size_t leave = session_.output().rfind("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EmulatedTerminal last_frame(ProgramSession::kRows, ProgramSession::kColumns);
    last_frame.Feed(std::string_view(session_.output()).substr(0, leave));
    EXPECT_TRUE(last_frame.alternate_screen());
    EXPECT_EQ(last_frame.CursorRow(), row);
    EXPECT_EQ(last_frame.CursorColumn(), column);
    for (int r = 1; r <= ProgramSession::kRows; ++r) EXPECT_EQ(last_frame.Row(r), "") << r;
  }

  void RunFromRow(int user_lines, int last_row);

  ProgramSession session_;
  ScreenImage before_;
  std::string modes_;
};

TEST_F(ProgramTest, FinishedFormIsThePictureThenAnswersAreTaken) {
  StartAfterUserText();
  Convert("15", "3", "2024");
  const EmulatedTerminal& terminal = session_.terminal();
  for (int row = kPictureFirstRow; row <= kPictureLastRow; ++row) {
    for (int column = kPictureFirstColumn; column <= kPictureLastColumn; ++column) {
      const EmulatedCell cell = terminal.Cell(row, column);
      ASSERT_EQ(cell.glyph, PictureGlyph(row, column)) << row << "," << column;
      ASSERT_EQ(cell.foreground, PaletteIndex(PictureColour(row, column))) << row << "," << column;
      ASSERT_EQ(cell.background, 0) << row << "," << column;
      ASSERT_FALSE(cell.blink) << row << "," << column;
    }
  }
  EXPECT_TRUE(terminal.cursor_visible());

  session_.Type("x");  // any other key: echoed upper-cased, the question stays
  EXPECT_TRUE(session_.PumpUntil(
      [&] { return terminal.Cell(kQuestionRow, kAnswerColumn).glyph == U'X'; }, 3000));
  EXPECT_TRUE(session_.CursorAt(kQuestionRow, kAnswerColumn));
  session_.Type("\x1bOP");  // F1, the two characters 0 and 59: a blank glyph and ";"
  EXPECT_TRUE(session_.PumpUntil(
      [&] { return terminal.Cell(kQuestionRow, kAnswerColumn + 1).glyph == U';'; }, 3000));
  EXPECT_EQ(terminal.Cell(kQuestionRow, kAnswerColumn).glyph, U' ');

  session_.Type("y");  // a fresh form
  ASSERT_TRUE(session_.Shows(kDayPrompt));
  EXPECT_EQ(terminal.Row(9), "                        ║                                ║");
  EXPECT_EQ(session_.RowHolding("FRIDAY"), 0);
  EXPECT_EQ(session_.RowHolding(kQuestionShown), 0);
  Convert("1", "1", "2000");
  EXPECT_NE(session_.RowHolding(std::string(kMiladiCaption) + " 1/01/2000"), 0);

  session_.Type("N");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  ExpectUserTerminalAsBefore();
  EXPECT_FALSE(fs::exists(snapshot()));
}

TEST_F(ProgramTest, OneConversionAndLowerCaseNGiveTheUserTerminalBack) {
  StartAfterUserText();
  Convert("5", "3", "2024");
  const EmulatedTerminal& terminal = session_.terminal();
  EXPECT_EQ(terminal.Row(9), "                        ║  Miladi >    5/03/2024         ║");
  EXPECT_EQ(terminal.Row(11), "                        ║  Hegira >   25/08/1445         ║");
  EXPECT_EQ(terminal.Row(10).substr(40 + 2, 7), "TUESDAY");  // after the 3-byte ║
  EXPECT_EQ(terminal.Cell(kWeekdayRow, kWeekdayColumn).foreground, PaletteIndex(kEntryColour));

  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  // The program's own last cursor (row 19) is on the screen it draws on; the
  // user's screen comes back with the cursor where the user had it.
  ExpectUserTerminalAsBefore();  // also no line of it went into the scroll-back
  EXPECT_FALSE(terminal.alternate_screen());
  ExpectLastFrameCursorAt(19, 1);
  EXPECT_FALSE(fs::exists(snapshot()));
}

// Started on `user_lines` + 1, the program's last frame has the cursor on
// `last_row`; the user's terminal comes back as it was.
void ProgramTest::RunFromRow(int user_lines, int last_row) {
  StartAfterUserText(user_lines);
  Convert("1", "1", "2000");
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  ExpectUserTerminalAsBefore();
  ExpectLastFrameCursorAt(last_row, 1);
}

TEST_F(ProgramTest, StartedOnTheFirstRowEndsOnIt) { RunFromRow(0, 1); }
TEST_F(ProgramTest, StartedOnTheLastRowEndsTwoRowsAbove) { RunFromRow(24, 23); }

// While the question waits the program sleeps: nothing is sent to the
// terminal and hardly any processor time is used.
TEST_F(ProgramTest, WaitingForTheAnswerSendsNothingAndSleeps) {
  StartAfterUserText();
  Convert("15", "3", "2024");
  const std::size_t sent = session_.output().size();
  const long before = session_.ProcessorTicks();
  ASSERT_GE(before, 0);
  session_.PumpUntil(nullptr, 500);
  EXPECT_EQ(session_.output().size(), sent);
  EXPECT_LE(session_.ProcessorTicks() - before, 5) << "clock ticks in 500 ms";
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
}

TEST_F(ProgramTest, SnapshotWhileRunningHoldsTheStartUpScreenMemory) {
  StartAfterUserText();
  ASSERT_TRUE(session_.Shows(kDayPrompt));
  const Bytes file = ReadBytes(snapshot());
  ASSERT_EQ(file.size(), kSnapshotSize);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 7),
            (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}));
  // The program cannot read what the terminal showed: its screen memory
  // starts as blanks in light grey, the pages beyond the shown one as zeros.
  for (std::size_t i = 0; i < 4000; i += 2) {
    ASSERT_EQ(file[7 + i], ' ') << i;
    ASSERT_EQ(file[7 + i + 1], 7) << i;
  }
  for (std::size_t i = 4000; i < 16384; ++i) ASSERT_EQ(file[7 + i], 0) << i;
  session_.Type("1\r1\r2000\rn");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
}

TEST_F(ProgramTest, OverflowReportWaitsForAKeyAndLeavesTheSnapshot) {
  StartAfterUserText();
  ASSERT_TRUE(session_.Shows(kDayPrompt));
  session_.Type("1\r1\r1E30\r");
  ASSERT_TRUE(session_.Shows(kHitAnyKey));
  EXPECT_NE(session_.RowHolding(std::string(kMiladiCaption) + " 1/01/1E+30"), 0);
  const std::regex report("Overflow in module MOXR     at address [0-9A-F]{4}:[0-9A-F]{4}");
  const int report_row = session_.RowHolding("Overflow in module");
  ASSERT_NE(report_row, 0);
  EXPECT_TRUE(std::regex_search(session_.terminal().Row(report_row), report))
      << session_.terminal().Row(report_row);
  EXPECT_TRUE(fs::exists(snapshot()));
  EXPECT_EQ(ExitStatus(session_.WaitForEnd(5000, true)), 1);
  // The report is written again on the user's own screen.
  EXPECT_NE(session_.RowHolding("shell line 19"), 0);
  EXPECT_TRUE(std::regex_search(session_.terminal().Row(session_.RowHolding("Overflow in module")),
                                report));
  EXPECT_EQ(fs::file_size(snapshot()), kSnapshotSize);
  EXPECT_EQ(session_.Stty(), modes_);
}

TEST_F(ProgramTest, CtrlCDuringAnEntryIsTheBreakReport) {
  StartAfterUserText();
  ASSERT_TRUE(session_.Shows(kDayPrompt));
  session_.Type("12");
  ASSERT_TRUE(session_.Shows(kDayPrompt + " 12"));
  session_.Type("\x03");
  ASSERT_TRUE(session_.Shows(kHitAnyKey));
  EXPECT_NE(session_.RowHolding("? 12*Break*"), 0) << session_.terminal().Row(10);
  EXPECT_EQ(ExitStatus(session_.WaitForEnd(5000, true)), 130);
  EXPECT_TRUE(fs::exists(snapshot()));
  EXPECT_EQ(session_.Stty(), modes_);
}

// The keys of a whole run in a file on standard input, with standard output
// the terminal or a file; with a file the form is still shown, on the
// controlling terminal, and the file receives nothing.
TEST_F(ProgramTest, KeysFromAFileRunToTheEnd) {
  for (const bool output_to_file : {false, true}) {
    SCOPED_TRACE(output_to_file ? "output to a file" : "output to the terminal");
    const fs::path keys = directory() / "keys";
    WriteBytes(keys, "15\r3\r2024\ry5\r3\r2024\rn");
    ProgramSession session;
    ProgramSession::Streams streams{keys, output_to_file ? directory() / "out" : fs::path()};
    session.Start(directory(), streams);
    EXPECT_EQ(ExitStatus(session.WaitForEnd()), 0);
    EXPECT_FALSE(fs::exists(snapshot()));
    if (output_to_file) {
      EXPECT_EQ(fs::file_size(directory() / "out"), 0u);
    }
    EXPECT_NE(session.output().find("TUESDAY"), std::string::npos);
    EXPECT_FALSE(session.terminal().alternate_screen());
  }
}

// After a start-up failure: the report on the user's screen, the pause, the
// end with status 1, and no form ever drawn.
void ExpectStartUpReport(ProgramSession& session, std::string_view message,
                         const std::string& modes) {
  ASSERT_TRUE(session.Shows(kHitAnyKey)) << session.terminal().Row(21);
  const int row = session.RowHolding(std::string(message) + " in module MOXR     at address ");
  EXPECT_GT(row, 20) << "the report follows the user's text";
  EXPECT_EQ(ExitStatus(session.WaitForEnd(5000, true)), 1);
  EXPECT_EQ(session.output().find("QUORVANTEL"), std::string::npos);
  EXPECT_NE(session.RowHolding("shell line 19"), 0);
  EXPECT_EQ(session.Stty(), modes);
}

// A snapshot as an earlier run would have left it, its data a pattern.
std::string StaleSnapshot() {
  std::string bytes("\xFD\x00\xB8\x00\x00\x00\x40", 7);
  for (int i = 0; i < 16384; ++i) bytes += static_cast<char>(i * 7 + 3);
  return bytes;
}

// Whatever already has the snapshot's name and is not a snapshot of the
// program's own to write over is left exactly as it was.
TEST_F(ProgramTest, SomethingElseOfTheSnapshotNameIsLeftAlone) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> check;
  };
  const auto holds = [](std::string_view content) {
    return [content = std::string(content)](const fs::path& path) {
      const Bytes bytes = ReadBytes(path);
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    };
  };
  const Case cases[] = {
      {"a file of someone else's", [](const fs::path& path) { WriteBytes(path, "my notes\n"); },
       holds("my notes\n")},
      // Neither begins with a snapshot's whole header.
      {"an empty file of the user's", [](const fs::path& path) { WriteBytes(path, ""); },
       holds("")},
      {"a file of the user's that begins as a snapshot does",
       [](const fs::path& path) { WriteBytes(path, std::string("\xFD\x00\xB8", 3)); },
       holds(std::string("\xFD\x00\xB8", 3))},
      {"a symbolic link",
       [](const fs::path& path) {
         WriteBytes(path.parent_path() / "target", "not yours");
         fs::create_symlink("target", path);
       },
       [&](const fs::path& path) {
         EXPECT_TRUE(fs::is_symlink(path));
         holds("not yours")(path.parent_path() / "target");
       }},
      {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); },
       [](const fs::path& path) { EXPECT_TRUE(fs::is_fifo(path)); }},
      {"a directory", [](const fs::path& path) { fs::create_directory(path); },
       [](const fs::path& path) { EXPECT_TRUE(fs::is_directory(path)); }},
      {"a read-only snapshot",
       [](const fs::path& path) {
         WriteBytes(path, StaleSnapshot());
         fs::permissions(path,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       [&](const fs::path& path) {
         holds(StaleSnapshot())(path);
         EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = directory() / std::to_string(&c - cases);
    fs::create_directory(run);
    c.make(run / kSnapshotName);
    ProgramSession session;
    std::string user_text;
    for (int line = 1; line <= 19; ++line) user_text += "shell line " + std::to_string(line) + "\n";
    ASSERT_TRUE(
        session.ShowBeforeStart(user_text, [&] { return session.terminal().CursorRow() == 20; }));
    const std::string modes = session.Stty();
    session.Start(run);
    ExpectStartUpReport(session, "Path/File access error", modes);
    c.check(run / kSnapshotName);
  }
}

TEST_F(ProgramTest, SnapshotLeftByAnEarlierRunIsReused) {
  WriteBytes(snapshot(), StaleSnapshot());
  StartAfterUserText();
  Convert("15", "3", "2024");
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd()), 0);
  ExpectUserTerminalAsBefore();
  EXPECT_FALSE(fs::exists(snapshot()));
}

TEST_F(ProgramTest, FullDiskEndsBeforeTheFormIsDrawn) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path disk = directory() / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=8k") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  struct Unmount {
    const fs::path& disk;
    ~Unmount() { ::umount(disk.c_str()); }
  } unmount{disk};
  StartAfterUserTextIn(disk);
  ExpectStartUpReport(session_, "Disk full", modes_);
}

TEST_F(ProgramTest, SnapshotRemovedBeforeShutdownLeavesTheForm) {
  StartAfterUserText();
  Convert("15", "3", "2024");
  fs::remove(snapshot());
  session_.Type("n");
  ASSERT_TRUE(session_.Shows(kHitAnyKey));
  EXPECT_NE(session_.RowHolding("File not found in module MOXR     at address "), 0);
  EXPECT_NE(session_.RowHolding(std::string(kBanner)), 0);
  EXPECT_NE(session_.RowHolding(std::string(kMiladiCaption) + "15/03/2024"), 0);
  EXPECT_EQ(ExitStatus(session_.WaitForEnd(5000, true)), 1);
  EXPECT_EQ(session_.Stty(), modes_);
}

TEST_F(ProgramTest, RefusedOverflowingAndOverlongEntriesOnTheRealTerminal) {
  StartAfterUserText();
  ASSERT_TRUE(session_.Shows(kDayPrompt));
  const EmulatedTerminal& terminal = session_.terminal();
  // Not one number on the day's row: "Redo from start" two rows below, the
  // new prompt under it, at the left edge of the screen.
  session_.Type("12a\r");
  const int retry = kDayRow + 3;
  ASSERT_TRUE(session_.CursorAt(retry, 3)) << terminal.Row(retry);
  EXPECT_EQ(terminal.Row(retry).substr(0, 2), "? ");
  EXPECT_EQ(terminal.Row(kDayRow + 2).substr(0, 15), "Redo from start");
  // Too large a number on the retry row: "Overflow", then "Redo from start".
  session_.Type("1E39\r");
  ASSERT_TRUE(session_.CursorAt(retry + 4, 3)) << terminal.Row(retry + 4);
  EXPECT_EQ(terminal.Row(retry + 4), "?");
  EXPECT_EQ(terminal.Row(retry + 2), "Overflow");
  EXPECT_EQ(terminal.Row(retry + 3), "Redo from start");
  // A month of 18 characters runs over columns 56 and 57 of the frame,
  // which the clearing of the entries leaves as they are.
  session_.Type("15\r000000000000000003\r2024\r");
  ASSERT_TRUE(session_.Shows(kQuestionShown));
  EXPECT_NE(session_.RowHolding(std::string(kMiladiCaption) + "15/03/2024"), 0);
  EXPECT_EQ(terminal.Cell(kMonthRow, kInsideLastColumn - 1).glyph, U'0');
  EXPECT_EQ(terminal.Cell(kMonthRow, kInsideLastColumn).glyph, U'3');
  EXPECT_EQ(terminal.Row(kDayRow + 2).substr(0, 15),
            "Redo from start");  // never cleared by the form
  session_.Type("n");
  EXPECT_EQ(ExitStatus(session_.WaitForEnd(5000, true)), 0);
}

}  // namespace
}  // namespace quorvantel::testing
