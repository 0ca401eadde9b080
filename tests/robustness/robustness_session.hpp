#pragma once
// The real program as a user's shell would run it, for the robustness
// tests: on a pseudo-terminal, or with its input and output redirected to
// pipes (support/pty_process.hpp), in the test's scratch directory, always
// within bounded time.

#include <gtest/gtest.h>
#include <termios.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/in_scratch_directory.hpp"
#include "support/pty_process.hpp"

namespace quorvantel::robustness {

using std::chrono::milliseconds;
using testing::Clock;
using testing::Ending;
using testing::InScratchDirectory;

// How the program's standard input and output are connected.
enum class Wiring {
  kTerminal,        // both on the pseudo-terminal
  kPipes,           // both redirected to pipes, no terminal at all
  kPipeToTerminal,  // input from a pipe, output on the pseudo-terminal
};

class ProgramSession : public testing::PtyProcess {
 public:
  // `line_signals`: whether the terminal starts with the line discipline's
  // signal and flow-control keys on (ISIG, IXON), as a user's terminal
  // does. Tests that write random bytes turn them off: bytes written after
  // the program has handed the terminal back would otherwise become SIGINT,
  // SIGQUIT, SIGTSTP or a stopped output, racing the program's own end.
  ProgramSession(Wiring wiring, const std::filesystem::path& directory, bool line_signals = true)
      : PtyProcess(25, 80, [this](std::string_view) { return AnswerCursorRequest(); }),
        wiring_(wiring) {
    if (wiring != Wiring::kPipes) {
      if (!line_signals) {
        ChangeModes([](termios& modes) {
          modes.c_lflag &= ~static_cast<tcflag_t>(ISIG);
          modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        });
      }
      settings_before_ = Stty();
    }
    testing::Launch launch;
    launch.program = QV_PROGRAM;
    launch.environment = {{"TERM", "xterm"}};
    launch.directory = directory;
    launch.input =
        wiring == Wiring::kTerminal ? testing::Stream::kTerminal : testing::Stream::kPipe;
    launch.output = wiring == Wiring::kPipes ? testing::Stream::kPipe : testing::Stream::kTerminal;
    launch.on_terminal = wiring != Wiring::kPipes;
    if (!Start(launch)) ADD_FAILURE() << "the program " << QV_PROGRAM << " did not start";
  }

  // Everything the program wrote: to the terminal, or to its output pipe.
  const std::string& output() const {
    return wiring_ == Wiring::kPipes ? piped_output() : PtyProcess::output();
  }
  // The terminal's settings before the program started (terminal wirings).
  const std::string& settings_before() const { return settings_before_; }
  std::string SettingsNow() const { return wiring_ != Wiring::kPipes ? Stty() : std::string(); }

  // The end of input: the pipe's write end, or the terminal (a hang-up).
  void CloseInput() {
    if (wiring_ == Wiring::kTerminal) {
      HangUp();
    } else {
      ClosePipedInput();
    }
  }

 private:
  // The program asks where the cursor is (CSI 6n) before it draws; a
  // terminal answers row 20, column 1.
  std::string AnswerCursorRequest() {
    if (answered_ || wiring_ != Wiring::kTerminal) return "";
    if (PtyProcess::output().find("\x1b[6n") == std::string::npos) return "";
    answered_ = true;
    return "\x1b[20;1R";
  }

  Wiring wiring_;
  bool answered_ = false;
  std::string settings_before_;
};

// Whether the terminal was given back on the way out: the last entry to the
// alternate screen is followed by its exit, and the cursor is shown again.
inline bool ScreenGivenBack(const std::string& output) {
  const std::size_t entered = output.rfind("\x1b[?1049h");
  const std::size_t left = output.rfind("\x1b[?1049l");
  const std::size_t hidden = output.rfind("\x1b[?25l");
  const std::size_t shown = output.rfind("\x1b[?25h");
  return left != std::string::npos && (entered == std::string::npos || left > entered) &&
         (hidden == std::string::npos || (shown != std::string::npos && shown > hidden));
}

// What a run may leave in its directory: nothing after the shutdown of a
// normal end, at most the snapshot (whole) when the shutdown did not run: a
// fatal end, a signal, or the input ending at the question (that end is
// quiet, with exit status 0, and skips the shutdown too).
inline bool OnlyWhatMayStay(const std::vector<std::string>& entries, bool may_keep_snapshot) {
  if (entries.empty()) return true;
  return may_keep_snapshot && entries.size() == 1 && entries[0] == "picture.xnq 16391";
}

}  // namespace quorvantel::robustness
