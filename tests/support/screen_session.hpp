#pragma once
// A program under test on a pseudo-terminal (support/pty_process.hpp) seen
// through a terminal emulator (libvterm): what it writes is shown in the
// emulator, and the emulator's answers go back as a real terminal's would.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

class ScreenSession : public PtyProcess {
 public:
  ScreenSession(int rows, int columns)
      : PtyProcess(rows, columns, [this](std::string_view bytes) { return Show(bytes); }),
        terminal_(rows, columns),
        rows_(rows),
        columns_(columns) {}

  // Waits in milliseconds, as the screen tests count them.
  using PtyProcess::Pump;
  using PtyProcess::PumpUntil;
  void Pump(int wait) { PtyProcess::Pump(milliseconds(wait)); }
  bool PumpUntil(const std::function<bool()>& done, int limit) {
    return PtyProcess::PumpUntil(done, milliseconds(limit));
  }

  // Both the terminal and the emulator change their size.
  void Resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    terminal_.Resize(rows, columns);
    PtyProcess::Resize(rows, columns);
  }

  // Waits until row `row` reads `text` exactly.
  bool RowIs(int row, const std::string& text, int limit = 3000) {
    return PumpUntil([&] { return terminal_.Row(row) == text; }, limit);
  }
  // Waits until some row holds `text`.
  bool Shows(std::string_view text, int limit = 3000) {
    return PumpUntil([&] { return RowHolding(text) != 0; }, limit);
  }
  // The first row holding `text`, 0 when none does.
  int RowHolding(std::string_view text) const {
    for (int row = 1; row <= rows_; ++row) {
      if (terminal_.Row(row).find(text) != std::string::npos) return row;
    }
    return 0;
  }
  bool CursorAt(int row, int column, int limit = 3000) {
    return PumpUntil([&] { return terminal_.CursorRow() == row && terminal_.CursorColumn() == column; }, limit);
  }

  // From now on the emulator's answers (cursor position reports) are kept
  // back instead of going to the program, as from a terminal that does not
  // answer; TakeHeldAnswers gives what was kept, for the test to type later
  // or never.
  void HoldAnswers() { holding_answers_ = true; }
  std::string TakeHeldAnswers() { return std::exchange(held_answers_, {}); }

  EmulatedTerminal& terminal() { return terminal_; }
  const EmulatedTerminal& terminal() const { return terminal_; }
  ScreenImage Image() const { return Capture(terminal_, rows_, columns_); }

 private:
  std::string Show(std::string_view bytes) {
    terminal_.Feed(bytes);
    if (!holding_answers_) return terminal_.TakeAnswers();
    held_answers_ += terminal_.TakeAnswers();
    return {};
  }

  EmulatedTerminal terminal_;
  int rows_;
  int columns_;
  bool holding_answers_ = false;
  std::string held_answers_;
};

}  // namespace quorvantel::testing
