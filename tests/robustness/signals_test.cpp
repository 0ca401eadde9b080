// The signals of a terminal session on the real program, while it waits
// for a key on a pseudo-terminal: SIGTERM, SIGHUP, SIGINT and SIGQUIT give
// the terminal back and end it by that signal; SIGTSTP gives the terminal
// back and stops it, SIGCONT takes the terminal again and repaints, and the
// dialogue goes on where it was; the terminal going away ends it.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "robustness/robustness_session.hpp"

namespace quorvantel::robustness {
namespace {

constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr long kIdleTicksAllowed = 5;  // in one idle second: 50 ms at 100 ticks a second

class Signals : public InScratchDirectory {
 protected:
  Signals() : InScratchDirectory("qv-robustness") {}

  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

  // Starts the program and types the day, so that it waits in the month
  // field; checks that it sleeps meanwhile.
  void StartAndWaitInAField() {
    ASSERT_TRUE(session_.started());
    ASSERT_TRUE(session_.WaitForOutput(kEnterAlternateScreen, 0));
    ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
    ASSERT_TRUE(session_.Send("5\r"));
    ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
    ASSERT_FALSE(session_.Ended());
    const long before = session_.ProcessorTicks();
    session_.WaitQuiet(milliseconds(1000), milliseconds(1000));
    EXPECT_LE(session_.ProcessorTicks() - before, kIdleTicksAllowed) << "spins while it waits";
  }

  bool WaitForState(bool stopped, milliseconds limit) {
    return session_.PumpUntil([&] { return (session_.State() == 'T') == stopped; }, limit);
  }

  ProgramSession session_{Wiring::kTerminal, directory()};
};

class EndingSignal : public Signals, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsByTheSignal) {
  StartAndWaitInAField();
  const int signal = GetParam();
  session_.Signal(signal);
  const std::optional<Ending> ending = session_.WaitForEnd(milliseconds(5000));
  ASSERT_TRUE(ending.has_value()) << "still running after " << ::strsignal(signal);
  EXPECT_TRUE(ending->KilledBy(signal)) << ending->Describe();
  EXPECT_EQ(session_.SettingsNow(), session_.settings_before());
  EXPECT_TRUE(ScreenGivenBack(session_.output()));
  EXPECT_TRUE(OnlyWhatMayStay(Entries(), true)) << ::testing::PrintToString(Entries());
}

INSTANTIATE_TEST_SUITE_P(FromOutside, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST_F(Signals, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  StartAndWaitInAField();
  const std::string raw_settings = session_.SettingsNow();
  ASSERT_NE(raw_settings, session_.settings_before());

  session_.Signal(SIGTSTP);
  ASSERT_TRUE(WaitForState(true, milliseconds(5000))) << "did not stop";
  // What it wrote before it stopped may still be on its way.
  EXPECT_TRUE(
      session_.PumpUntil([&] { return ScreenGivenBack(session_.output()); }, milliseconds(5000)));
  EXPECT_EQ(session_.SettingsNow(), session_.settings_before());

  const std::size_t before_continue = session_.output().size();
  session_.Signal(SIGCONT);
  ASSERT_TRUE(WaitForState(false, milliseconds(5000))) << "did not continue";
  ASSERT_TRUE(session_.WaitForOutput(kEnterAlternateScreen, before_continue)) << "no repaint";
  ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
  EXPECT_EQ(session_.SettingsNow(), raw_settings);
  // The repaint is the whole form, not just what changed.
  EXPECT_GT(session_.output().size() - before_continue, 1000u);

  // The dialogue goes on in the month field.
  ASSERT_TRUE(session_.Send("3\r2024\r"));
  ASSERT_TRUE(session_.WaitForOutput("TUESDAY", before_continue));
  ASSERT_TRUE(session_.Send("N"));
  const std::optional<Ending> ending = session_.WaitForEnd(milliseconds(5000));
  ASSERT_TRUE(ending.has_value());
  EXPECT_TRUE(ending->Exited(0)) << ending->Describe();
  EXPECT_EQ(session_.SettingsNow(), session_.settings_before());
  EXPECT_TRUE(Entries().empty()) << ::testing::PrintToString(Entries());
}

TEST_F(Signals, TerminalGoingAwayInAFieldEndsTheRun) {
  StartAndWaitInAField();
  session_.CloseInput();
  const std::optional<Ending> ending = session_.WaitForEnd(milliseconds(5000));
  ASSERT_TRUE(ending.has_value()) << "still running after the hang-up";
  EXPECT_TRUE(ending->Exited(1) || ending->KilledBy(SIGHUP)) << ending->Describe();
  EXPECT_TRUE(OnlyWhatMayStay(Entries(), true)) << ::testing::PrintToString(Entries());
}

TEST_F(Signals, TerminalGoingAwayAtTheQuestionEndsTheRun) {
  StartAndWaitInAField();
  ASSERT_TRUE(session_.Send("3\r2024\r"));
  ASSERT_TRUE(session_.WaitForOutput("Y/N", 0));
  ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
  const long before = session_.ProcessorTicks();
  session_.WaitQuiet(milliseconds(1000), milliseconds(1000));
  EXPECT_LE(session_.ProcessorTicks() - before, kIdleTicksAllowed) << "spins at the question";

  session_.CloseInput();
  const std::optional<Ending> ending = session_.WaitForEnd(milliseconds(5000));
  ASSERT_TRUE(ending.has_value()) << "still running after the hang-up";
  EXPECT_TRUE(ending->Exited(0) || ending->Exited(1) || ending->KilledBy(SIGHUP))
      << ending->Describe();
  // The quiet end at the question (exit status 0) skips the shutdown too.
  EXPECT_TRUE(OnlyWhatMayStay(Entries(), true)) << ::testing::PrintToString(Entries());
}

}  // namespace
}  // namespace quorvantel::robustness
