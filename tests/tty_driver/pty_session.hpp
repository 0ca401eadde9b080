#pragma once
// Runs the terminal driver on a pseudo-terminal and shows what it writes in
// an emulated terminal (support/screen_session.hpp), or with both standard
// streams pipes and no terminal at all; and the rows of the driver's pattern
// as that terminal should show them.

#include <chrono>
#include <string>
#include <string_view>

#include "support/pty_process.hpp"
#include "support/screen_session.hpp"
#include "terminal/glyphs.hpp"
#include "tty_driver/emulated_terminal.hpp"
#include "tty_driver/pattern.hpp"

namespace quorvantel::terminal::testing {

using quorvantel::testing::Ending;
using quorvantel::testing::Environment;
using quorvantel::testing::Launch;
using quorvantel::testing::milliseconds;
using quorvantel::testing::Stream;

struct PipeRun {
  int status = -1;     // wait status
  std::string output;  // everything written to standard output and error
};

// Runs the driver with standard input and output both pipes, in a session
// without a terminal.
inline PipeRun RunDriverOnPipes(const std::string& input, const Environment& environment) {
  quorvantel::testing::PtyProcess process(25, 80);
  Launch launch;
  launch.program = QV_TTY_DRIVER;
  launch.environment = environment;
  launch.input = Stream::kPipe;
  launch.output = Stream::kPipe;
  launch.on_terminal = false;
  PipeRun run;
  if (!process.Start(launch)) return run;
  process.Send(input);
  process.ClosePipedInput();
  if (const std::optional<Ending> ending = process.WaitForEnd(milliseconds(5000)))
    run.status = ending->status;
  run.output = process.piped_output();
  return run;
}

class PtySession : public quorvantel::testing::ScreenSession {
 public:
  using Environment = quorvantel::testing::Environment;

  PtySession(int rows, int columns) : ScreenSession(rows, columns) {}

  // Starts the driver on the terminal; with `redirected_input` its standard
  // input is a pipe holding those bytes instead.
  void Start(const Environment& environment, const std::string* redirected_input = nullptr) {
    Launch launch;
    launch.program = QV_TTY_DRIVER;
    launch.environment = environment;
    if (redirected_input != nullptr) launch.input = Stream::kPipe;
    if (!ScreenSession::Start(launch) || redirected_input == nullptr) return;
    Send(*redirected_input);
    ClosePipedInput();
  }

  // Waits for the driver to end; returns the wait status, or -1 on timeout.
  int Wait(int limit = 5000) {
    const std::optional<Ending> ending = WaitForEnd(milliseconds(limit));
    return ending ? ending->status : -1;
  }
  // Waits for the driver to stop (SIGTSTP); true when it did.
  bool WaitStopped(int limit = 3000) { return ScreenSession::WaitStopped(milliseconds(limit)); }

  std::size_t bytes_received() const { return output().size(); }

  // Types `first`, reads output for a few milliseconds, then types `second`:
  // a terminal sending one sequence in two writes. True when the second part
  // went within `within` of the first, well inside the back end's 25 ms Esc
  // delay; a busy machine can hold the test back longer, and then the driver
  // may rightly have decided the first part alone, so the attempt proves
  // nothing.
  bool TypeInTwoParts(std::string_view first, std::string_view second,
                      milliseconds within = milliseconds(20)) {
    const auto start = std::chrono::steady_clock::now();
    Type(first);
    Pump(8);
    Type(second);
    return std::chrono::steady_clock::now() - start < within;
  }
};

// A terminal the driver knows, in UTF-8.
inline const Environment kXterm{{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}};

// The row of the driver's pattern as the terminal should show it.
inline std::string PatternRow(int row) {
  std::string text;
  for (int column = 1; column <= kColumns; ++column) {
    EmulatedTerminal::AppendUtf8(GlyphCodePoint(PatternCode(row, column)), text);
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace quorvantel::terminal::testing
