#pragma once
// The console: the emulated 80 x 25 colour text screen and the keyboard.
// It keeps the screen memory, the cursor (with its pending-wrap position
// after column 80), the current attribute and the cursor shape, and talks to
// the outside only through a Terminal, which shows the screen memory and
// supplies key events.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"
#include "console/text.hpp"

namespace quorvantel::console {

// The column past the right edge: the cursor stands there after a character
// is written in column 80, and the next character goes to the next row.
inline constexpr int kPendingWrapColumn = kColumns + 1;

inline constexpr std::uint8_t kStartAttribute = 7;  // light grey on black

class Console {
 public:
  // The cursor starts where the terminal's cursor stood at start. A cursor
  // found on row 25 is taken as row 24; the text window is then scrolled up
  // by one row at the first operation that changes the screen, so that what
  // stood on row 24 stays visible above the cursor.
  //
  // The terminal is asked for that position only when something first
  // depends on it: reading or using the cursor before MoveCursor has placed
  // it, the scroll of a window that holds more than blanks, or
  // StartupCursor. Drawing that begins with MoveCursor (the form) never
  // waits for the terminal's answer.
  explicit Console(Terminal& terminal);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- operations of the dialogue ---
  // Row 1 to 25 and column 1 to 80, otherwise "Illegal function call".
  void MoveCursor(int row, int column);
  // From now on the cursor is shown, as the underline.
  void ShowCursor();
  // Foreground 0 to 31 (16 and above blink), otherwise "Illegal function
  // call"; the background stays.
  void SetColour(int foreground);
  // Writes the text at the cursor and ends the line; a text that does not fit
  // on the rest of the row (256 characters or more never fit) starts on the
  // next row.
  void PrintLine(std::string_view text);
  // Where the next character would go: at the pending-wrap position column 1
  // of the next row (row 24 when on row 24 or 25). Nothing moves.
  int CursorRow() const;
  int CursorColumn() const;
  // CursorRow and CursorColumn as they were at start, before anything moved
  // the cursor (a cursor found on row 25 is on row 24).
  ScreenPosition StartupCursor() const;
  // The next key text: empty when no key is waiting (never waits), one
  // character for a character key, 0 and the scan code for an extended key.
  // Break keys are dropped. At the end of redirected input the run ends at
  // once without a message (a fault numbered error::kQuietEnd).
  Text PollKey();
  // Sleeps until a key event is waiting, without taking it, so that a loop
  // around PollKey need not spin.
  void WaitForKey();

  // --- operations of numeric field entry ---
  // One character code by the character rules: a glyph is stored at the
  // cursor; 7, 9, 10, 11, 12, 13 and 28 to 31 do their function instead.
  void PutChar(std::uint8_t code);
  void NewLine();
  void Beep();
  bool KeyWaiting();
  // Waits (asleep) for the next key event and takes it. At the end of
  // redirected input this is "Input past end of file".
  KeyEvent TakeKey();
  // Drops every key event typed so far.
  void DiscardKeys();
  // The cursor one cell back: from column 1 to column 80 of the row above
  // (on row 1 it stays), from the pending-wrap position to column 80.
  void StepBack();
  bool AtPendingWrap() const { return column() == kPendingWrapColumn; }
  // The shape the cursor is shown with; kHidden while it is not shown.
  CursorShape cursor_shape() const { return shape_; }
  void SetCursorShape(CursorShape shape);

  // --- the display ---
  // Brings the terminal's display up to date with the screen memory and the
  // cursor. The terminal sends only what changed, so this is cheap to call
  // before every wait for a key.
  void Present();
  CursorView cursor_view() const;

  // The raw cursor, column 81 at the pending-wrap position.
  int row() const { return Cursor().row; }
  int column() const { return Cursor().column; }
  std::uint8_t attribute() const { return attribute_; }

  // The screen memory as raw bytes; what it holds is what the screen shows
  // at the next Present.
  ScreenMemory& memory() { return memory_; }
  const ScreenMemory& memory() const { return memory_; }
  Terminal& terminal() { return terminal_; }

 private:
  void ApplyStartupScroll();
  const ScreenPosition& Start() const;
  ScreenPosition Cursor() const;
  void TakeStartupCursor();
  bool WindowHoldsOnlyStartBlanks() const;
  void PutGlyph(std::uint8_t code);
  void ScrollWindow(std::uint8_t attribute);
  KeyEvent NextEvent();
  void BlankWindow();

  Terminal& terminal_;
  ScreenMemory memory_{};
  // The start-up position as the console takes it (row 25 as row 24), asked
  // of the terminal at the first need.
  mutable std::optional<ScreenPosition> start_;
  // row_ and column_ hold the cursor; until then it stands at Start().
  bool cursor_placed_ = false;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t attribute_ = kStartAttribute;
  CursorShape shape_ = CursorShape::kHidden;
  bool startup_scroll_done_ = false;
  // A key event taken from the terminal by WaitForKey and not yet handed out.
  std::optional<KeyEvent> held_key_;
};

}  // namespace quorvantel::console
