#pragma once
// The console's only window on the outside world. The console keeps the
// screen memory and the cursor; a terminal shows them and supplies keys. The
// real terminal back end and the in-memory fake of the tests implement it.

#include <cstdint>
#include <string_view>

#include "console/screen_memory.hpp"

namespace quorvantel::console {

enum class CursorShape : std::uint8_t {
  kHidden,     // nothing shown
  kUnderline,  // the normal cursor: the bottom scan line of the cell
  kInsert,     // insert mode: the lower half of the cell
};

// The cursor as the console wants it displayed.
struct CursorView {
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to 80 (the pending-wrap position shows in column 80)
  CursorShape shape = CursorShape::kHidden;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

struct ScreenPosition {
  int row = 1;
  int column = 1;
};

// One key event as the PC keyboard reports it.
struct KeyEvent {
  enum class Kind : std::uint8_t {
    kCharacter,   // code 1 to 255
    kExtended,    // code is the PC scan code
    kBreak,       // Ctrl-Break
    kEndOfInput,  // redirected input is exhausted (never from a keyboard)
  };
  Kind kind = Kind::kCharacter;
  std::uint8_t code = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;

  static constexpr KeyEvent Character(std::uint8_t c) { return {Kind::kCharacter, c}; }
  static constexpr KeyEvent Extended(std::uint8_t scan) { return {Kind::kExtended, scan}; }
  static constexpr KeyEvent Break() { return {Kind::kBreak, 0}; }
  static constexpr KeyEvent EndOfInput() { return {Kind::kEndOfInput, 0}; }
};

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Brings the display up to date with the screen memory and the cursor.
  // Called before every wait for a key and at the end of the run; it sends
  // only what differs from what the display already shows, and nothing at
  // all when nothing changed.
  virtual void Present(const ScreenMemory& screen, const CursorView& cursor) = 0;

  // A short tone; the screen does not change.
  virtual void Beep() = 0;

  // Where the display's cursor stood when the program started (row may be 25).
  virtual ScreenPosition StartupCursor() = 0;

  // True when a key event is waiting; does not take it and never blocks.
  virtual bool KeyWaiting() = 0;

  // Takes the next key event, waiting for one (asleep, not spinning).
  // Returns KeyEvent::EndOfInput() once redirected input is exhausted or the
  // terminal has gone away.
  virtual KeyEvent WaitKey() = 0;

  // Drops every key event typed so far.
  virtual void DiscardKeys() = 0;

  // Whether standard input / standard output are the user's terminal (a
  // keyboard and a screen, not a file, a pipe or another device).
  virtual bool InputIsConsole() const = 0;
  virtual bool OutputIsConsole() const = 0;

  // Writes the bytes of a fatal report to standard output as plain text, at
  // the display's cursor (the display is brought up to date first by the
  // caller through Present). Failures to write are ignored.
  virtual void WriteReport(std::string_view bytes) = 0;

  // Sleeps for about the given number of milliseconds (the report's pause).
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace quorvantel::console
