// Crash signals and the other signals whose default action ends a process,
// sent to the real program while it waits in a field on a pseudo-terminal:
// each gives the terminal back (the alternate screen left, the cursor shown,
// the modes as they were) and then ends the program by that same signal, so
// that its parent sees it.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "dialogue/robustness_session.hpp"

namespace quorvantel::robustness {
namespace {

class CrashSignal : public ::testing::TestWithParam<int> {
 protected:
  // The program inherits the test's actions, and one inherited as ignored
  // stays ignored: SIGPIPE must be at its default here.
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_DFL); }

  // The bytes the program wrote last may reach the terminal's other side
  // a little after its end is known.
  bool GivenBackWithin(milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!ScreenGivenBack(session_.output())) {
      if (Clock::now() >= deadline) return false;
      session_.WaitQuiet(milliseconds(10), milliseconds(10));
    }
    return true;
  }

  ScratchDirectory directory_;
  ProgramSession session_{Wiring::kTerminal, directory_.path()};
};

TEST_P(CrashSignal, GivesTheTerminalBackThenEndsByTheSignal) {
  const int signal = GetParam();
  ASSERT_TRUE(session_.started());
  ASSERT_TRUE(session_.WaitForOutput("Day    >", 0));
  ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
  ASSERT_TRUE(session_.Send("5\r"));
  ASSERT_TRUE(session_.WaitQuiet(milliseconds(200)));
  ASSERT_FALSE(session_.Ended());
  ASSERT_NE(session_.SettingsNow(), session_.settings_before());

  session_.Signal(signal);
  const std::optional<Ending> ending = session_.WaitEnd(milliseconds(10000));
  ASSERT_TRUE(ending.has_value()) << "still running after " << ::strsignal(signal);
  EXPECT_TRUE(ending->KilledBy(signal)) << ending->Describe();
  EXPECT_EQ(session_.SettingsNow(), session_.settings_before());
  EXPECT_TRUE(GivenBackWithin(milliseconds(2000)));
  EXPECT_TRUE(OnlyWhatMayStay(directory_.Entries(), true)) << ::testing::PrintToString(directory_.Entries());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGPIPE,
                                           SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace quorvantel::robustness
