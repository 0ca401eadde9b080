// Crash signals and the other signals whose default action ends a process,
// sent to the real program while it waits in a field on a pseudo-terminal:
// each gives the terminal back (the alternate screen left, the cursor shown,
// the modes as they were) and then ends the program by that same signal, so
// that its parent sees it.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "robustness/robustness_session.hpp"

namespace quorvantel::robustness {
namespace {

class CrashSignal : public InScratchDirectory, public ::testing::WithParamInterface<int> {
 protected:
  CrashSignal() : InScratchDirectory("qv-robustness") {}

  // The program inherits the test's actions, and one inherited as ignored
  // stays ignored: SIGPIPE must be at its default here.
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_DFL); }

  ProgramSession session_{Wiring::kTerminal, directory()};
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
  const std::optional<Ending> ending = session_.WaitForEnd(milliseconds(10000));
  ASSERT_TRUE(ending.has_value()) << "still running after " << ::strsignal(signal);
  EXPECT_TRUE(ending->KilledBy(signal)) << ending->Describe();
  EXPECT_EQ(session_.SettingsNow(), session_.settings_before());
  EXPECT_TRUE(session_.output_complete());
  EXPECT_TRUE(ScreenGivenBack(session_.output()));
  EXPECT_TRUE(OnlyWhatMayStay(Entries(), true)) << ::testing::PrintToString(Entries());
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal,
                         ::testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
                                           SIGSYS, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                                           SIGXFSZ, SIGVTALRM, SIGPROF),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace quorvantel::robustness
