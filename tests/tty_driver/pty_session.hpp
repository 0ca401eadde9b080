#pragma once
// Runs the terminal driver on a pseudo-terminal and shows what it writes in
// an emulated terminal; the emulator's answers (cursor position reports) go
// back to the driver as a real terminal's would.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "tty_driver/emulated_terminal.hpp"

namespace quorvantel::console::testing {

struct PipeRun {
  int status = -1;     // wait status
  std::string output;  // everything written to standard output
};

// Runs the driver with standard input and output both pipes (no terminal).
inline PipeRun RunDriverOnPipes(const std::string& input, const std::map<std::string, std::string>& environment) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]); close(in[1]); close(out[0]); close(out[1]);
    clearenv();
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(QV_TTY_DRIVER, QV_TTY_DRIVER, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  for (std::string_view rest = input; !rest.empty();) {
    const ssize_t n = write(in[1], rest.data(), rest.size());
    if (n <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  close(in[1]);
  PipeRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(child, &run.status, 0);
  return run;
}

class PtySession {
 public:
  using Environment = std::map<std::string, std::string>;

  PtySession(int rows, int columns) : terminal_(rows, columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, &size) != 0) std::abort();
    slave_name_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~PtySession() {
    if (child_ > 0 && !reaped_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  // The user's terminal modes, as `stty -g` prints them.
  std::string Stty() const {
    const std::string command = "stty -g < " + slave_name_;
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pipe != nullptr) pclose(pipe);
    return text;
  }

  // Starts the driver on the terminal; with `redirected_input` its standard
  // input is a pipe holding those bytes instead.
  void Start(const Environment& environment, const std::string* redirected_input = nullptr) {
    int input[2] = {-1, -1};
    if (redirected_input != nullptr && pipe(input) != 0) std::abort();
    child_ = fork();
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      if (redirected_input != nullptr) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
      } else {
        dup2(slave_, 0);
      }
      dup2(slave_, 1);
      dup2(slave_, 2);
      close(master_);
      close(slave_);
      clearenv();
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      execl(QV_TTY_DRIVER, QV_TTY_DRIVER, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (redirected_input != nullptr) {
      close(input[0]);
      Type(input[1], *redirected_input);
      close(input[1]);
    }
  }

  void Type(std::string_view bytes) { Type(master_, bytes); }

  // Reads what the driver writes for `milliseconds`, or until `done` holds.
  bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (done && done()) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(std::min<long>(left, 20))) > 0) ReadOutput();
    }
  }
  void Pump(int milliseconds) { PumpUntil(nullptr, milliseconds); }

  bool RowIs(int row, const std::string& text, int milliseconds = 3000) {
    return PumpUntil([&] { return terminal_.Row(row) == text; }, milliseconds);
  }

  // Waits for the driver to end; returns the wait status, or -1 on timeout.
  int Wait(int milliseconds = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        reaped_ = true;
        Pump(30);  // whatever it wrote last
        return status;
      }
      Pump(10);
    }
    return -1;
  }

  // Waits for the driver to stop (SIGTSTP); true when it did.
  bool WaitStopped(int milliseconds = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG | WUNTRACED) == child_ && WIFSTOPPED(status)) {
        Pump(30);
        return true;
      }
      Pump(10);
    }
    return false;
  }

  void Signal(int signal_number) { kill(child_, signal_number); }

  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    terminal_.Resize(rows, columns);
    ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH
  }

  EmulatedTerminal& terminal() { return terminal_; }
  std::size_t bytes_received() const { return bytes_received_; }

 private:
  static void Type(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = write(fd, bytes.data(), bytes.size());
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void ReadOutput() {
    char buffer[8192];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes_received_ += static_cast<std::size_t>(n);
      terminal_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      if (std::string answers = terminal_.TakeAnswers(); !answers.empty()) Type(answers);
    }
  }

  EmulatedTerminal terminal_;
  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
  pid_t child_ = -1;
  bool reaped_ = false;
  std::size_t bytes_received_ = 0;
};

}  // namespace quorvantel::console::testing
