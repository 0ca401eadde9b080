#pragma once
// Runs the terminal driver on a pseudo-terminal and shows what it writes in
// an emulated terminal; the emulator's answers (cursor position reports) go
// back to the driver as a real terminal's would.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/pty_process.hpp"
#include "support/write_all.hpp"
#include "tty_driver/emulated_terminal.hpp"

namespace quorvantel::terminal::testing {

struct PipeRun {
  int status = -1;     // wait status
  std::string output;  // everything written to standard output
};

// Runs the driver with standard input and output both pipes and no
// controlling terminal (a session of its own), so no terminal at all.
inline PipeRun RunDriverOnPipes(const std::string& input, const quorvantel::testing::Environment& environment) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]);
    quorvantel::testing::ExecWithEnvironment(QV_TTY_DRIVER, environment);
  }
  close(in[0]);
  close(out[1]);
  quorvantel::testing::WriteAll(in[1], input);
  close(in[1]);
  PipeRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

class PtySession : private quorvantel::testing::PtyProcess {
 public:
  using Environment = quorvantel::testing::Environment;

  PtySession(int rows, int columns) : PtyProcess(rows, columns) {}

  // The user's terminal modes, as `stty -g` prints them.
  using PtyProcess::Stty;

  // Starts the driver on the terminal; with `redirected_input` its standard
  // input is a pipe holding those bytes instead.
  void Start(const Environment& environment, const std::string* redirected_input = nullptr) {
    quorvantel::testing::Launch launch;
    launch.program = QV_TTY_DRIVER;
    launch.environment = environment;
    if (redirected_input != nullptr) launch.piped_input = *redirected_input;
    PtyProcess::Start(launch);
  }

  using PtyProcess::Type;
  // Reads what the driver writes for `milliseconds`, or until `done` holds.
  using PtyProcess::PumpUntil;
  using PtyProcess::Pump;

  bool RowIs(int row, const std::string& text, int milliseconds = 3000) {
    return PumpUntil([&] { return terminal().Row(row) == text; }, milliseconds);
  }

  // Waits for the driver to end; returns the wait status, or -1 on timeout.
  int Wait(int milliseconds = 5000) { return WaitForEnd(milliseconds); }
  // Waits for the driver to stop (SIGTSTP); true when it did.
  bool WaitStopped(int milliseconds = 3000) { return PtyProcess::WaitStopped(milliseconds); }

  using PtyProcess::Signal;
  using PtyProcess::Resize;
  using PtyProcess::terminal;
  std::size_t bytes_received() const { return output().size(); }
};

}  // namespace quorvantel::terminal::testing
