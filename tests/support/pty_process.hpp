#pragma once
// A program under test on a pseudo-terminal, seen through a terminal
// emulator (libvterm): what it writes is shown in the emulator, and the
// emulator's answers (cursor position reports) go back as a real
// terminal's would. The program leads a session of its own with the
// terminal as its controlling terminal.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "support/pseudo_terminal.hpp"
#include "support/write_all.hpp"
#include "tty_driver/emulated_terminal.hpp"

namespace quorvantel::testing {

using Environment = std::map<std::string, std::string>;

// Replaces the calling (child) process by `program` with nothing but
// `environment`.
[[noreturn]] inline void ExecWithEnvironment(const std::string& program, const Environment& environment) {
  ::clearenv();
  for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
  ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// How to start the program: standard error is always the terminal.
struct Launch {
  std::string program;
  Environment environment;            // all the program gets
  std::filesystem::path directory;    // where it runs; empty for the test's own
  std::filesystem::path input_file;   // standard input; empty for the terminal
  std::filesystem::path output_file;  // standard output; empty for the terminal
  // Standard input a pipe holding these bytes instead, written (and closed)
  // before Start returns.
  std::optional<std::string> piped_input;
};

class PtyProcess {
 public:
  PtyProcess(int rows, int columns) : terminal_(rows, columns), pty_(rows, columns) {
    if (!pty_.opened()) std::abort();
    ::fcntl(pty_.master(), F_SETFL, ::fcntl(pty_.master(), F_GETFL) | O_NONBLOCK);
  }
  ~PtyProcess() {
    if (child_ > 0 && !reaped_) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // A file that cannot be opened or a directory that cannot be entered ends
  // the child with status 126, a program that cannot run with 127.
  void Start(const Launch& launch) {
    int input[2] = {-1, -1};
    if (launch.piped_input && ::pipe(input) != 0) std::abort();
    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      ::ioctl(pty_.slave(), TIOCSCTTY, 0);
      if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) ::_exit(126);
      const int in = launch.piped_input         ? input[0]
                     : launch.input_file.empty() ? pty_.slave()
                                                 : ::open(launch.input_file.c_str(), O_RDONLY);
      const int out = launch.output_file.empty()
                          ? pty_.slave()
                          : ::open(launch.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0) ::_exit(126);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(pty_.slave(), 2);
      ::closefrom(3);
      ExecWithEnvironment(launch.program, launch.environment);
    }
    if (launch.piped_input) {
      ::close(input[0]);
      WriteAll(input[1], *launch.piped_input);
      ::close(input[1]);
    }
  }

  // Keys the user types.
  void Type(std::string_view bytes) { WriteAll(pty_.master(), bytes); }
  // Bytes some other program writes to the terminal: they go through the
  // terminal's own output processing, as the program's output would.
  void WriteToTerminal(std::string_view bytes) { WriteAll(pty_.slave(), bytes); }

  // Reads what the program writes until `done` holds or `milliseconds`
  // are up; whether `done` came to hold.
  bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (done && done()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{pty_.master(), POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(std::min<long>(left, 20))) > 0) ReadOutput();
    }
  }
  void Pump(int milliseconds) { PumpUntil(nullptr, milliseconds); }

  // Waits for the program to end, reading its output in rounds of `round`
  // milliseconds, with `between` run before each; the wait status, or -1
  // if it has not ended within `milliseconds`.
  int WaitForEnd(int milliseconds, int round = 10, const std::function<void()>& between = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        reaped_ = true;
        Pump(30);  // whatever it wrote last
        return status;
      }
      if (between) between();
      Pump(round);
    }
    return -1;
  }

  // Waits for the program to stop (job control); true when it did.
  bool WaitStopped(int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG | WUNTRACED) == child_ && WIFSTOPPED(status)) {
        Pump(30);
        return true;
      }
      Pump(10);
    }
    return false;
  }

  void Signal(int signal_number) const { ::kill(child_, signal_number); }

  void Resize(int rows, int columns) {
    terminal_.Resize(rows, columns);
    pty_.Resize(rows, columns);
  }

  // The terminal's modes, as `stty -g` prints them.
  std::string Stty() const { return pty_.Settings(); }

  terminal::testing::EmulatedTerminal& terminal() { return terminal_; }
  const terminal::testing::EmulatedTerminal& terminal() const { return terminal_; }
  pid_t pid() const { return child_; }
  // Every byte the program wrote to the terminal.
  const std::string& output() const { return output_; }

 private:
  void ReadOutput() {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
      terminal_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      if (std::string answers = terminal_.TakeAnswers(); !answers.empty()) Type(answers);
    }
  }

  terminal::testing::EmulatedTerminal terminal_;
  PseudoTerminal pty_;
  pid_t child_ = -1;
  bool reaped_ = false;
  std::string output_;
};

}  // namespace quorvantel::testing
