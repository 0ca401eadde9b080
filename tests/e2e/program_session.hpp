#pragma once
// Runs the real program in a directory of its own on a pseudo-terminal and
// shows what it writes in a terminal emulator (libvterm) whose answers go
// back as a real terminal's would. Standard input and standard output can
// be files instead of the terminal.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/process_stat.hpp"
#include "support/pty_process.hpp"
#include "tty_driver/emulated_terminal.hpp"

namespace quorvantel::testing {

using terminal::testing::EmulatedCell;
using terminal::testing::EmulatedTerminal;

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

class ProgramSession : private PtyProcess {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Where the program's standard input and output go; empty for the terminal.
  struct Streams {
    std::filesystem::path input;
    std::filesystem::path output;
  };

  ProgramSession() : PtyProcess(kRows, kColumns) {}

  // What the user's shell printed before the program: the bytes go through
  // the terminal's own output processing, as a program's output would.
  bool ShowBeforeStart(std::string_view bytes, const std::function<bool()>& shown) {
    WriteToTerminal(bytes);
    return PumpUntil(shown, 3000);
  }

  // The terminal's modes, as `stty -g` prints them.
  using PtyProcess::Stty;

  void Start(const std::filesystem::path& directory, const Streams& streams = {}) {
    PtyProcess::Start({QV_PROGRAM, {{"TERM", "xterm-256color"}, {"LC_ALL", "C.UTF-8"}}, directory,
                       streams.input, streams.output, std::nullopt});
  }

  using PtyProcess::Type;
  // Reads what the program writes until `done` holds or the time is up.
  using PtyProcess::PumpUntil;

  // Waits until some row of the screen holds `text`.
  bool Shows(std::string_view text, int milliseconds = 3000) {
    return PumpUntil([&] { return RowHolding(text) != 0; }, milliseconds);
  }
  // The first row holding `text`, 0 when none does.
  int RowHolding(std::string_view text) const {
    for (int row = 1; row <= kRows; ++row) {
      if (terminal().Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  bool CursorAt(int row, int column, int milliseconds = 3000) {
    return PumpUntil([&] { return terminal().CursorRow() == row && terminal().CursorColumn() == column; },
                     milliseconds);
  }

  // The program's wait status once it has ended, -1 if it has not within
  // the time. With `keep_pressing`, a key is typed every 100 ms meanwhile
  // (the report's "Hit any key" takes only a key pressed after its pause).
  int WaitForEnd(int milliseconds = 5000, bool keep_pressing = false) {
    if (!keep_pressing) return PtyProcess::WaitForEnd(milliseconds);
    return PtyProcess::WaitForEnd(milliseconds, 100, [this] { Type(" "); });
  }

  // User and system processor time of the running program, in clock ticks.
  long ProcessorTicks() const {
    const ProcessStat stat(pid());
    return stat.found() ? stat.ProcessorTicks() : -1;
  }

  using PtyProcess::terminal;
  ScreenImage Image() const { return Capture(terminal(), kRows, kColumns); }
  // Every byte the program wrote to the terminal.
  using PtyProcess::output;
};

}  // namespace quorvantel::testing
