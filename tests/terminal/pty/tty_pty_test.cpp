// The POSIX terminal back end on a real pseudo-terminal, seen through a
// terminal emulator: what it draws, the keys it reads, and that every way out
// gives the user's terminal back as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <string_view>

#include "support/palette_index.hpp"
#include "terminal/glyphs.hpp"
#include "tty_driver/pattern.hpp"
#include "tty_driver/pty_session.hpp"

namespace quorvantel::terminal {

using console::kColumns;
using console::kRows;
namespace {

using testing::kXterm;
using testing::PatternRow;
using testing::PtySession;

PtySession::Environment With(PtySession::Environment environment, const std::string& name,
                             const std::string& value) {
  environment[name] = value;
  return environment;
}

using ::quorvantel::testing::PaletteIndex;

// Starts the driver with the user's text on the screen and the cursor at
// (7, 3), waits until the pattern is drawn, and has the driver show the
// start-up cursor.
void StartDriver(PtySession& session, const PtySession::Environment& environment) {
  session.terminal().Feed("user text\x1b[7;3H");
  session.Start(environment);
  ASSERT_TRUE(session.RowIs(12, PatternRow(12))) << session.terminal().Row(12);
  session.Type("s");
  ASSERT_TRUE(session.RowIs(24, "S:7,3"));
}

// Types `before`, then `first` and `second` as one sequence in two parts,
// then `after`, a key that ends any sequence, so that a next try starts
// afresh. The split is made again (a few times at most) when the machine
// held the test back between its parts; false when it never went in time.
bool TypeSplitInTime(PtySession& session, std::string_view before, std::string_view first,
                     std::string_view second, std::string_view after) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    session.Type(before);
    const bool in_time = session.TypeInTwoParts(first, second);
    session.Type(after);
    if (in_time) return true;
  }
  return false;
}

// Has the driver show its key history (the s key) and waits until the
// history row ends with `keys`.
bool HistoryEndsWith(PtySession& session, std::string_view keys) {
  session.Type("s");
  return session.PumpUntil([&] { return session.terminal().Row(25).ends_with(keys); }, 2000);
}

// Presses a key at the fatal report's prompt until the driver ends: a key
// that comes before its pause is over is dropped, and how long the pause
// lasts on a busy machine cannot be seen from outside. No key is pressed
// once the terminal echoes again (the driver has given the modes back and is
// on its way out), so none shows on the screen. False when the driver has
// not ended within the deadline.
bool PressKeyUntilEnded(PtySession& session) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!session.Ended()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (!session.Echoes()) session.Type("k");
    session.PumpUntil([&] { return session.Ended(); }, 100);
  }
  return true;
}

// After the end or a stop; what the driver wrote before it stopped may
// still be on its way.
void ExpectUserScreenBack(PtySession& session, const std::string& modes) {
  const testing::EmulatedTerminal& terminal = session.terminal();
  EXPECT_TRUE(session.PumpUntil(
      [&] { return !terminal.alternate_screen() && terminal.cursor_visible(); }, 3000));
  EXPECT_EQ(terminal.Row(1), "user text");
  EXPECT_EQ(session.Stty(), modes);
}

TEST(TtyPty, DrawsThePatternCellByCellOnTheAlternateScreen) {
  PtySession session(kRows, kColumns);
  StartDriver(session, kXterm);
  const testing::EmulatedTerminal& terminal = session.terminal();
  EXPECT_TRUE(terminal.alternate_screen());
  for (int row = 1; row <= 23; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const auto cell = terminal.Cell(row, column);
      const std::uint8_t attribute = testing::PatternAttribute(row, column);
      ASSERT_EQ(cell.glyph, GlyphCodePoint(testing::PatternCode(row, column)))
          << row << "," << column;
      ASSERT_EQ(cell.foreground, PaletteIndex(attribute & 15)) << row << "," << column;
      ASSERT_EQ(cell.background, PaletteIndex((attribute >> 4) & 7)) << row << "," << column;
      ASSERT_EQ(cell.blink, (attribute & 0x80) != 0) << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.CursorRow(), 5);
  EXPECT_EQ(terminal.CursorColumn(), 10);
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  session.Type("i");
  EXPECT_TRUE(session.PumpUntil(
      [&] { return terminal.cursor_shape() == VTERM_PROP_CURSORSHAPE_BLOCK; }, 2000));
  session.Type("h");
  EXPECT_TRUE(session.PumpUntil([&] { return !terminal.cursor_visible(); }, 2000));
  session.Type("b");
  EXPECT_TRUE(session.PumpUntil([&] { return terminal.bells() == 1; }, 2000));
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, IdleWaitingAndTheAnswerLoopWriteNothing) {
  PtySession session(kRows, kColumns);
  StartDriver(session, kXterm);
  ASSERT_TRUE(session.WaitQuiet(std::chrono::milliseconds(100)));
  std::size_t before = session.bytes_received();
  session.Pump(400);
  EXPECT_EQ(session.bytes_received(), before) << "while waiting for a key";
  session.Type("p");  // Present and KeyWaiting back to back, as the answer loop
  session.Pump(400);
  EXPECT_EQ(session.bytes_received(), before) << "in the answer loop";
  session.Type("x");  // ends the loop; the next x changes one cell
  session.Type("x");
  EXPECT_TRUE(
      session.PumpUntil([&] { return session.terminal().Cell(10, 20).glyph == U'X'; }, 2000));
  EXPECT_EQ(session.terminal().CursorColumn(), 21);
  EXPECT_LT(session.bytes_received() - before, 32u);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, KeysFromTheTerminalArriveDecoded) {
  PtySession session(kRows, kColumns);
  StartDriver(session, kXterm);
  const struct {
    std::string bytes;
    const char* shown;
  } keys[] = {
      {"\x1b[A", "K:E072"},
      {"\x1bOP", "K:E059"},
      {"\x1b[1;5D", "K:E115"},
      {"\x7f", "K:C008"},
      {"\r", "K:C013"},
      {"\x03", "K:C003"},
      {"\x1a", "K:C026"},
      {"\x13", "K:C019"},
      {"\x11", "K:C017"},
      {"\xc3\xa9", "K:C130"},
      {"\x1b", "K:C027"},
      {"\x1b"
       "a",
       "K:E030"},
      {"\x1b[99~"
       "7",
       "K:C055"},
  };
  for (const auto& key : keys) {
    session.Type(key.bytes);
    EXPECT_TRUE(session.RowIs(24, key.shown, 2000))
        << key.shown << " shows " << session.terminal().Row(24);
  }
  // ESC now and the rest of the sequence a little later is still one key:
  // the arrow and the 7 last in the history, nothing between them.
  ASSERT_TRUE(TypeSplitInTime(session, "", "\x1b", "[B", "7")) << "never typed in time";
  EXPECT_TRUE(HistoryEndsWith(session, " E080 C055")) << session.terminal().Row(25);
  // An over-long sequence arriving in two parts is dropped whole: none of
  // its digits is typed, and the key after it (an 8 now, told apart from the
  // history above) is the next one seen.
  ASSERT_TRUE(TypeSplitInTime(session, "\x1b[B", "\x1b[" + std::string(40, '1'),
                              std::string(20, '2') + "m", "8"))
      << "never typed in time";
  EXPECT_TRUE(HistoryEndsWith(session, " E080 C056")) << session.terminal().Row(25);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, KeysTypedBeforeTheStartAreKeptInOrder) {
  PtySession session(kRows, kColumns);
  session.terminal().Feed("\x1b[7;3H");
  session.Type("\x1b[Az");  // waiting in the terminal before the program reads the cursor position
  session.Start(kXterm);
  EXPECT_TRUE(session.RowIs(24, "K:C122")) << session.terminal().Row(24);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, NormalEndGivesTheTerminalBack) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, kXterm);
  EXPECT_NE(session.Stty(), modes);  // raw while it runs
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
  ExpectUserScreenBack(session, modes);
  EXPECT_EQ(session.terminal().CursorRow(), 7);
  EXPECT_EQ(session.terminal().CursorColumn(), 3);
}

TEST(TtyPty, EndingSignalsGiveTheTerminalBackAndEndBySignal) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    PtySession session(kRows, kColumns);
    const std::string modes = session.Stty();
    StartDriver(session, kXterm);
    session.Signal(signal_number);
    const int status = session.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << signal_number;
    EXPECT_EQ(WTERMSIG(status), signal_number);
    ExpectUserScreenBack(session, modes);
  }
}

TEST(TtyPty, UncaughtExceptionGivesTheTerminalBack) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, kXterm);
  session.Type("e");
  const int status = session.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  ExpectUserScreenBack(session, modes);
}

// Faults raised by the processor itself, a stack overflow among them (its
// handler runs on a stack of its own): the terminal comes back, then the
// process ends by the signal.
TEST(TtyPty, CrashesGiveTheTerminalBackAndEndBySignal) {
  for (const char* key : {"n", "v"}) {
    SCOPED_TRACE(key);
    PtySession session(kRows, kColumns);
    const std::string modes = session.Stty();
    StartDriver(session, kXterm);
    session.Type(key);
    const int status = session.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ExpectUserScreenBack(session, modes);
  }
}

TEST(TtyPty, StopGivesTheTerminalBackAndContinueRepaints) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, kXterm);
  session.Signal(SIGTSTP);
  ASSERT_TRUE(session.WaitStopped());
  ExpectUserScreenBack(session, modes);
  session.Signal(SIGCONT);
  EXPECT_TRUE(session.RowIs(12, PatternRow(12)));
  EXPECT_TRUE(session.terminal().alternate_screen());
  EXPECT_NE(session.Stty(), modes);
  // Keys still work after the stop.
  session.Type("\x1b[B");
  EXPECT_TRUE(session.RowIs(24, "K:E080", 2000));
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
  ExpectUserScreenBack(session, modes);
}

TEST(TtyPty, FatalReportIsWrittenAtTheCursorAndAgainOnTheUserScreen) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, kXterm);
  session.Type("f");
  const std::string report = "Overflow in module MOXR     at address 0000:0000";
  EXPECT_TRUE(session.RowIs(6, report, 2000)) << session.terminal().Row(6);
  EXPECT_TRUE(session.PumpUntil(
      [&] {
        return session.terminal().Row(8).starts_with("Hit any key to return to system\u2550");
      },
      2000))
      << session.terminal().Row(8);
  EXPECT_TRUE(PressKeyUntilEnded(session));
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_FALSE(session.terminal().alternate_screen());
  EXPECT_EQ(session.terminal().Row(1), "user text");
  EXPECT_EQ(session.terminal().Row(7), "  " + report);
  EXPECT_EQ(session.terminal().Row(8), "");
  EXPECT_EQ(session.Stty(), modes);
}

TEST(TtyPty, ResizeBelowTheMinimumShowsANoticeAndBackRepaints) {
  PtySession session(kRows, kColumns);
  StartDriver(session, kXterm);
  session.Resize(20, 60);
  EXPECT_TRUE(session.PumpUntil(
      [&] {
        return session.terminal().Row(10).find("Screen too small: needs 80x24, has 60x20") !=
               std::string::npos;
      },
      2000));
  // A key typed while the screen cannot be seen is dropped, even q.
  ASSERT_TRUE(session.TypeAndAwaitRead("\x1b[Aq"));
  session.Resize(24, kColumns);
  // The repaint may come in several reads: each row is awaited.
  EXPECT_TRUE(session.RowIs(12, PatternRow(12)));
  EXPECT_TRUE(session.RowIs(24, "S:7,3")) << session.terminal().Row(24);
  session.Type("\x1b[B");
  EXPECT_TRUE(session.RowIs(24, "K:E080"));
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, TerminalWithoutAlternateScreenIsBlankedAtTheEnd) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, With(kXterm, "TERM", "linux"));
  EXPECT_FALSE(session.terminal().alternate_screen());
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(session.terminal().Row(row), "") << row;
  EXPECT_EQ(session.Stty(), modes);
}

TEST(TtyPty, FatalReportSurvivesTheBlankingWithoutAlternateScreen) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  StartDriver(session, With(kXterm, "TERM", "linux"));
  session.Type("f");
  ASSERT_TRUE(session.PumpUntil(
      [&] { return session.terminal().Row(8).starts_with("Hit any key to return to system"); },
      2000));
  EXPECT_TRUE(PressKeyUntilEnded(session));
  EXPECT_EQ(session.Wait(), 0);
  // What was drawn is blanked; the report is written again at the cursor.
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(
        session.terminal().Row(row),
        row == 5 ? std::string(9, ' ') + "Overflow in module MOXR     at address 0000:0000" : "")
        << row;
  }
  EXPECT_EQ(session.Stty(), modes);
}

TEST(TtyPty, UnknownOrMissingTermUsesXtermSequences) {
  for (const char* term : {"no-such-terminal", ""}) {
    PtySession session(kRows, kColumns);
    StartDriver(session, With(kXterm, "TERM", term));
    EXPECT_TRUE(session.terminal().alternate_screen()) << term;
    session.Type("q");
    EXPECT_EQ(session.Wait(), 0);
    EXPECT_FALSE(session.terminal().alternate_screen());
  }
}

TEST(TtyPty, NoColorAndAsciiLocale) {
  PtySession session(kRows, kColumns);
  PtySession::Environment environment = With(kXterm, "NO_COLOR", "1");
  environment["LC_ALL"] = "C";
  session.Start(environment);
  std::string box = "+" + std::string(39, '-') + "+";
  ASSERT_TRUE(session.RowIs(8, std::string(19, ' ') + box));
  EXPECT_EQ(session.terminal().Cell(8, 20).foreground, -1);
  EXPECT_EQ(session.terminal().Cell(1, 17).background, -1);
  session.Type("q");
  EXPECT_EQ(session.Wait(), 0);
}

TEST(TtyPty, DumbTerminalIsRefused) {
  PtySession session(kRows, kColumns);
  const std::string modes = session.Stty();
  session.Start(With(kXterm, "TERM", "dumb"));
  const int status = session.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(session.terminal().Row(1),
            "quorvantel: a terminal of type \"dumb\" cannot show the screen");
  EXPECT_EQ(session.Stty(), modes);
}

TEST(TtyPty, TerminalGoingAwayEndsTheInput) {
  PtySession session(kRows, kColumns);
  StartDriver(session, kXterm);
  session.Signal(SIGHUP);  // what a closing terminal sends
  const int status = session.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

TEST(TtyPty, RedirectedInputIsReadByteByByteAsCharacters) {
  PtySession session(kRows, kColumns);
  session.terminal().Feed("user text\x1b[7;3H");
  const std::string input = "\x1b[A";  // not decoded: three character keys
  session.Start(kXterm, &input);
  // The input then ends, and the driver reports the last key it had.
  const int status = session.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(session.terminal().alternate_screen());
  EXPECT_EQ(session.terminal().Row(7), "  Input past end of file after K:C065");
}

TEST(TtyPty, RedirectedOutputReceivesNothingButTheReport) {
  const PtySession::Environment environment = kXterm;
  const testing::PipeRun normal = testing::RunDriverOnPipes("xibq", environment);
  EXPECT_EQ(normal.output, "");
  EXPECT_TRUE(WIFEXITED(normal.status) && WEXITSTATUS(normal.status) == 0);
  const testing::PipeRun fatal = testing::RunDriverOnPipes("xf", environment);
  EXPECT_EQ(fatal.output, "\r\nOverflow in module MOXR     at address 0000:0000\r\n");
  EXPECT_TRUE(WIFEXITED(fatal.status) && WEXITSTATUS(fatal.status) == 0);
  const testing::PipeRun ended = testing::RunDriverOnPipes("", With(environment, "TERM", "dumb"));
  EXPECT_EQ(ended.output, "\r\nInput past end of file after no key\r\n");
  EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 3);
}

}  // namespace
}  // namespace quorvantel::terminal
