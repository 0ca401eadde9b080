#pragma once
// Runs the real program in a directory of its own on a pseudo-terminal and
// shows what it writes in a terminal emulator (libvterm) whose answers go
// back as a real terminal's would. Standard input and standard output can
// be files instead of the terminal.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tty_driver/emulated_terminal.hpp"

namespace quorvantel::testing {

using console::testing::EmulatedCell;
using console::testing::EmulatedTerminal;

// Everything the emulator shows: every cell and the cursor.
struct ScreenImage {
  struct Cell {
    char32_t glyph;
    int foreground, background;
    bool blink;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  std::vector<Cell> cells;
  int cursor_row = 0, cursor_column = 0;
  friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

inline ScreenImage Capture(const EmulatedTerminal& terminal, int rows, int columns) {
  ScreenImage image;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const EmulatedCell cell = terminal.Cell(row, column);
      image.cells.push_back({cell.glyph, cell.foreground, cell.background, cell.blink});
    }
  }
  image.cursor_row = terminal.CursorRow();
  image.cursor_column = terminal.CursorColumn();
  return image;
}

class ProgramSession {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Where the program's standard input and output go; empty for the terminal.
  struct Streams {
    std::filesystem::path input;
    std::filesystem::path output;
  };

  ProgramSession() : terminal_(kRows, kColumns) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, &size) != 0) std::abort();
    slave_name_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }

  ~ProgramSession() {
    if (child_ > 0 && !reaped_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // What the user's shell printed before the program: the bytes go through
  // the terminal's own output processing, as a program's output would.
  bool ShowBeforeStart(std::string_view bytes, const std::function<bool()>& shown) {
    Send(slave_, bytes);
    return PumpUntil(shown, 3000);
  }

  // The terminal's modes, as `stty -g` prints them.
  std::string Stty() const {
    const std::string command = "stty -g < " + slave_name_;
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pipe != nullptr) pclose(pipe);
    return text;
  }

  void Start(const std::filesystem::path& directory, const Streams& streams = {}) {
    child_ = fork();
    if (child_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      if (chdir(directory.c_str()) != 0) _exit(126);
      const int input = streams.input.empty() ? slave_ : open(streams.input.c_str(), O_RDONLY);
      const int output = streams.output.empty()
                             ? slave_
                             : open(streams.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (input < 0 || output < 0) _exit(126);
      dup2(input, 0);
      dup2(output, 1);
      dup2(slave_, 2);
      closefrom(3);
      clearenv();
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(QV_PROGRAM, QV_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  void Type(std::string_view bytes) { Send(master_, bytes); }

  // Reads what the program writes until `done` holds or the time is up.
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

  // Waits until some row of the screen holds `text`.
  bool Shows(std::string_view text, int milliseconds = 3000) {
    return PumpUntil([&] { return RowHolding(text) != 0; }, milliseconds);
  }
  // The first row holding `text`, 0 when none does.
  int RowHolding(std::string_view text) const {
    for (int row = 1; row <= kRows; ++row) {
      if (terminal_.Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  bool CursorAt(int row, int column, int milliseconds = 3000) {
    return PumpUntil([&] { return terminal_.CursorRow() == row && terminal_.CursorColumn() == column; },
                     milliseconds);
  }

  // The program's wait status once it has ended, -1 if it has not within
  // the time. With `keep_pressing`, a key is typed every 100 ms meanwhile
  // (the report's "Hit any key" takes only a key pressed after its pause).
  int WaitForEnd(int milliseconds = 5000, bool keep_pressing = false) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(child_, &status, WNOHANG) == child_) {
        reaped_ = true;
        Pump(30);  // whatever it wrote last
        return status;
      }
      if (keep_pressing) Type(" ");
      Pump(keep_pressing ? 100 : 10);
    }
    return -1;
  }

  // User and system processor time of the running program, in clock ticks.
  long ProcessorTicks() const {
    std::ifstream stat("/proc/" + std::to_string(child_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.rfind(')') == std::string::npos) return -1;
    // Fields 14 and 15 (utime, stime) follow the command name in parentheses.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 13; ++i) fields >> field;
    fields >> utime >> stime;
    return utime + stime;
  }

  EmulatedTerminal& terminal() { return terminal_; }
  ScreenImage Image() const { return Capture(terminal_, kRows, kColumns); }
  // Every byte the program wrote to the terminal.
  const std::string& output() const { return output_; }

 private:
  void Pump(int milliseconds) { PumpUntil(nullptr, milliseconds); }

  static void Send(int fd, std::string_view bytes) {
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
      output_.append(buffer, static_cast<std::size_t>(n));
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
  std::string output_;
};

}  // namespace quorvantel::testing
