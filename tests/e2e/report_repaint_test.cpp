// The real program on a pseudo-terminal, read through a terminal emulator,
// while the terminal changes under it: a fatal report stays on the screen
// through every repaint (a resize, the notice of a terminal too small and
// the way back, a stop and continue) while the program waits for the key
// that ends it; keys typed while only the notice can be seen go nowhere.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "support/pty_process.hpp"
#include "support/scratch_directory.hpp"

namespace quorvantel::testing {
namespace {

constexpr std::string_view kHitAnyKey = "Hit any key to return to system";
constexpr std::string_view kReport = "Overflow in module MOXR     at address ";
constexpr std::string_view kNotice = "Screen too small: needs 80x24, has 60x20";
const Environment kEnvironment{{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};

class ChangingTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(directory_.path().empty());
    program_.WriteToTerminal("shell line 1\r\nshell line 2\r\n");
    program_.Pump(50);
    modes_ = program_.Stty();
    program_.Start({QV_PROGRAM, kEnvironment, directory_.path(), {}, {}, std::nullopt});
    ASSERT_TRUE(Shows("Day    >  ?")) << "no form";
  }

  // The first row holding `text`, 0 when none does.
  int RowHolding(std::string_view text) const {
    for (int row = 1; row <= 25; ++row) {
      if (program_.terminal().Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  bool Shows(std::string_view text, int milliseconds = 5000) {
    return program_.PumpUntil([&] { return RowHolding(text) != 0; }, milliseconds);
  }

  // Changes the terminal's size and waits until the program has answered
  // with a repaint and then gone quiet.
  void ResizeAndSettle(int rows, int columns) {
    const std::size_t before = program_.output().size();
    program_.Resize(rows, columns);
    ASSERT_TRUE(program_.PumpUntil([&] { return program_.output().size() > before; }, 5000)) << "no repaint";
    Settle();
  }
  void Settle() {
    for (std::size_t seen = program_.output().size();;) {
      program_.Pump(100);
      if (program_.output().size() == seen) return;
      seen = program_.output().size();
    }
  }

  void ExpectReportWaiting(const char* when) {
    SCOPED_TRACE(when);
    const int report = RowHolding(kReport);
    EXPECT_NE(report, 0);
    EXPECT_NE(RowHolding("QUORVANTEL  Ver 1.3"), 0);
    EXPECT_EQ(RowHolding(kHitAnyKey), report + 2);
    EXPECT_TRUE(program_.terminal().Row(report + 2).starts_with(kHitAnyKey));
    EXPECT_EQ(RowHolding("Screen too small"), 0);
    EXPECT_EQ(program_.WaitForEnd(0), -1) << "ended without a key";
  }

  ScratchDirectory directory_{"qv-repaint"};
  PtyProcess program_{25, 80};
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
  ASSERT_EQ(program_.terminal().Row(10), std::string((60 - kNotice.size()) / 2, ' ') + std::string(kNotice));
  EXPECT_EQ(RowHolding(kHitAnyKey), 0);
  program_.Type("k");  // unseen: it does not end the wait
  EXPECT_EQ(program_.WaitForEnd(400), -1) << "a key typed while the report could not be seen ended it";
  ASSERT_EQ(program_.terminal().Row(10), std::string((60 - kNotice.size()) / 2, ' ') + std::string(kNotice));

  ResizeAndSettle(25, 80);
  ExpectReportWaiting("back from too small");

  program_.Signal(SIGTSTP);
  ASSERT_TRUE(program_.WaitStopped(5000));
  EXPECT_FALSE(program_.terminal().alternate_screen());
  EXPECT_EQ(program_.Stty(), modes_);
  const std::size_t before = program_.output().size();
  program_.Signal(SIGCONT);
  ASSERT_TRUE(program_.PumpUntil([&] { return program_.output().size() > before; }, 5000));
  Settle();
  ExpectReportWaiting("after a stop and continue");

  program_.Type(" ");
  const int status = program_.WaitForEnd(5000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(program_.terminal().alternate_screen());
  EXPECT_NE(RowHolding("shell line 2"), 0);
  EXPECT_NE(RowHolding(kReport), 0);
  EXPECT_EQ(program_.Stty(), modes_);
}

TEST_F(ChangingTerminal, KeysTypedWhileTheFormCannotBeSeenGoNowhere) {
  ResizeAndSettle(20, 60);
  ASSERT_NE(RowHolding(kNotice), 0);
  program_.Type("7\r");
  program_.Pump(300);
  ResizeAndSettle(25, 80);
  ASSERT_NE(RowHolding("Day    >  ?"), 0);
  EXPECT_EQ(program_.terminal().Row(RowHolding("Day    >  ?")).find("? 7"), std::string::npos);
  EXPECT_NE(RowHolding("Month  >"), 0);
  EXPECT_EQ(RowHolding("Month  >  ?"), 0) << "the unseen day went in";

  program_.Type("15\r3\r2024\r");
  ASSERT_TRUE(Shows("Miladi >   15/03/2024"));
  program_.Type("n");
  const int status = program_.WaitForEnd(5000);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(program_.Stty(), modes_);
}

}  // namespace
}  // namespace quorvantel::testing
