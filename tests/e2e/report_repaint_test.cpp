// The real program on a pseudo-terminal, read through a terminal emulator,
// while the terminal changes under it: a fatal report stays on the screen
// through every repaint (a resize, the notice of a terminal too small and
// the way back, a stop and continue) while the program waits for the key
// that ends it, and stays on the user's screen when a signal ends the wait;
// keys typed while only the notice can be seen go nowhere.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>

#include "dialogue/form_layout.hpp"
#include "e2e/program_session.hpp"
#include "support/in_scratch_directory.hpp"

namespace quorvantel::testing {
namespace {

using dialogue::kDayRow;
using dialogue::kEntryColumn;

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kReport = "Overflow in module MOXR     at address ";
constexpr std::string_view kNotice = "Screen too small: needs 80x24, has 60x20";
const std::string kNoticeRow = std::string((60 - kNotice.size()) / 2, ' ') + std::string(kNotice);

class ChangingTerminal : public InScratchDirectory {
 protected:
  ChangingTerminal() : InScratchDirectory("qv-repaint") {}

  void SetUp() override {
    InScratchDirectory::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(program_.ShowBeforeStart("shell line 1\r\nshell line 2\r\n",
                                         [&] { return program_.RowHolding("shell line 2") != 0; }));
    modes_ = program_.Stty();
    program_.Start(directory());
    ASSERT_TRUE(Shows("Day    >  ?")) << "no form";
  }

  int RowHolding(std::string_view text) const { return program_.RowHolding(text); }
  bool Shows(std::string_view text, int milliseconds = 5000) {
    return program_.Shows(text, milliseconds);
  }

  // Changes the terminal's size and waits until the program has answered
  // with a repaint and then gone quiet.
  void ResizeAndSettle(int rows, int columns) {
    const std::size_t before = program_.output().size();
    program_.Resize(rows, columns);
    ASSERT_TRUE(program_.PumpUntil([&] { return program_.output().size() > before; }, 5000))
        << "no repaint";
    Settle();
  }
  void Settle() {
    ASSERT_TRUE(program_.WaitQuiet(milliseconds(100))) << "the program keeps writing";
  }

  // The report, under the form, with the pause's prompt two rows below it
  // and no notice: waited for (a repaint may be slow to come whole on a
  // busy machine), then each part checked.
  void ExpectReportWaiting(const char* when) {
    SCOPED_TRACE(when);
    const auto waiting = [&] {
      const int report = RowHolding(kReport);
      return report != 0 && RowHolding("QUORVANTEL  Ver 1.3") != 0 &&
             RowHolding(kHitAnyKey) == report + 2 &&
             program_.terminal().Row(report + 2).starts_with(kHitAnyKey) &&
             RowHolding("Screen too small") == 0;
    };
    program_.PumpUntil(waiting, 5000);
    const int report = RowHolding(kReport);
    EXPECT_NE(report, 0);
    EXPECT_NE(RowHolding("QUORVANTEL  Ver 1.3"), 0);
    EXPECT_EQ(RowHolding(kHitAnyKey), report + 2);
    EXPECT_TRUE(program_.terminal().Row(report + 2).starts_with(kHitAnyKey));
    EXPECT_EQ(RowHolding("Screen too small"), 0);
    EXPECT_FALSE(program_.Ended()) << "ended without a key";
  }

  ProgramSession program_;
  std::string modes_;
};

TEST_F(ChangingTerminal, AReportStaysThroughEveryRepaintUntilAKeyEndsIt) {
  program_.Type("1\r1\r1E30\r");
  ASSERT_TRUE(Shows(kHitAnyKey));
  Settle();
  ExpectReportWaiting("at first");

  ResizeAndSettle(24, 80);
  ExpectReportWaiting("after a resize");

  // Too small: only the notice, and nothing written over it.
  ResizeAndSettle(20, 60);
  ASSERT_TRUE(program_.RowIs(10, kNoticeRow, 5000)) << program_.terminal().Row(10);
  EXPECT_EQ(RowHolding(kHitAnyKey), 0);
  // Unseen: the key is read, and it does not end the wait.
  const bool read = program_.TypeAndAwaitRead("k");
  EXPECT_EQ(program_.WaitForEnd(400), -1)
      << "a key typed while the report could not be seen ended it";
  ASSERT_TRUE(read) << "the key was not read";
  ASSERT_EQ(program_.terminal().Row(10), kNoticeRow);

  ResizeAndSettle(25, 80);
  ExpectReportWaiting("back from too small");

  program_.Signal(SIGTSTP);
  ASSERT_TRUE(program_.WaitStopped(milliseconds(5000)));
  // Its modes were given back before it stopped; what it wrote on the way
  // may still be on its way through the terminal.
  EXPECT_EQ(program_.Stty(), modes_);
  EXPECT_TRUE(program_.PumpUntil([&] { return !program_.terminal().alternate_screen(); }, 5000))
      << "the user's screen is not back while it is stopped";
  // The report is the program's last word, not said at a stop.
  EXPECT_EQ(RowHolding(kReport), 0);
  const std::size_t before = program_.output().size();
  program_.Signal(SIGCONT);
  ASSERT_TRUE(program_.PumpUntil([&] { return program_.output().size() > before; }, 5000));
  Settle();
  ExpectReportWaiting("after a stop and continue");

  program_.Type(" ");
  const int status = program_.WaitForEnd(5000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_TRUE(program_.output_complete());
  EXPECT_FALSE(program_.terminal().alternate_screen());
  EXPECT_NE(RowHolding("shell line 2"), 0);
  EXPECT_NE(RowHolding(kReport), 0);
  EXPECT_EQ(program_.Stty(), modes_);
}

// A signal that ends the program while the report waits for its key gives
// the user's screen back with the report on it, as the key would.
TEST_F(ChangingTerminal, AReportStaysOnTheUserScreenWhenASignalEndsTheWait) {
  program_.Type("1\r1\r1E30\r");
  ASSERT_TRUE(Shows(kHitAnyKey));
  Settle();
  ExpectReportWaiting("before the signal");
  program_.Signal(SIGTERM);
  const int status = program_.WaitForEnd(5000);
  ASSERT_NE(status, -1) << "still running";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << Ending{status}.Describe();
  EXPECT_TRUE(program_.output_complete());
  EXPECT_FALSE(program_.terminal().alternate_screen());
  const int shell = RowHolding("shell line 2");
  const int report = RowHolding(kReport);
  EXPECT_NE(shell, 0);
  EXPECT_GT(report, shell) << "no report on the user's screen";
  // The pause's question is not left behind: nothing answers it now.
  EXPECT_EQ(RowHolding(kHitAnyKey), 0);
  EXPECT_EQ(RowHolding("QUORVANTEL"), 0);
  EXPECT_EQ(program_.Stty(), modes_);
}

TEST_F(ChangingTerminal, KeysTypedWhileTheFormCannotBeSeenGoNowhere) {
  ResizeAndSettle(20, 60);
  ASSERT_TRUE(Shows(kNotice)) << program_.terminal().Row(10);
  // Read by the program while it shows only the notice.
  ASSERT_TRUE(program_.TypeAndAwaitRead("7\r")) << "the keys were not read";
  ResizeAndSettle(25, 80);
  ASSERT_TRUE(Shows("Day    >  ?"));
  // The whole form again, the cursor still at the day's entry.
  EXPECT_TRUE(Shows("Month  >"));
  EXPECT_TRUE(program_.CursorAt(kDayRow, kEntryColumn + 2))
      << program_.terminal().CursorRow() << "," << program_.terminal().CursorColumn();
  EXPECT_EQ(program_.terminal().Row(RowHolding("Day    >  ?")).find("? 7"), std::string::npos);
  EXPECT_EQ(RowHolding("Month  >  ?"), 0) << "the unseen day went in";

  program_.Type("15\r3\r2024\r");
  ASSERT_TRUE(Shows("Miladi >   15/03/2024"));
  program_.Type("n");
  const int status = program_.WaitForEnd(5000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(program_.output_complete());
  EXPECT_EQ(program_.Stty(), modes_);
}

}  // namespace
}  // namespace quorvantel::testing
