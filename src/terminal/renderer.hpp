#pragma once
// Keeps a terminal showing the screen memory and the cursor. The renderer
// remembers what the terminal shows and turns each new state into the bytes
// that change only what differs; it writes nothing itself, so it can be
// measured and tested without a terminal.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"

namespace quorvantel::terminal {

using console::CursorShape;
using console::CursorView;
using console::ScreenMemory;
using console::kColumns;
using console::kRows;
using console::kWindowRows;

struct RenderOptions {
  bool colour = true;        // false when NO_COLOR is set: no SGR sequences
  bool utf8 = true;          // false: ASCII look-alikes instead of the glyphs
  bool linux_cursor = false;  // cursor shapes by the Linux console's CSI ? n c
  bool clear_on_repaint = true;  // a whole repaint first erases the terminal
};

struct TerminalSize {
  int rows = kRows;
  int columns = kColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The smallest terminal that shows the screen (row 25 is left out on 24 rows).
inline constexpr TerminalSize kMinimumSize{kWindowRows, kColumns};

// The cursor shape sequences: DECSCUSR (blinking underline, blinking block,
// terminal default) and the Linux console's (underline, lower half, default).
inline constexpr std::string_view kDecscusrUnderline = "\x1b[3 q";
inline constexpr std::string_view kDecscusrInsert = "\x1b[1 q";
inline constexpr std::string_view kDecscusrDefault = "\x1b[0 q";
inline constexpr std::string_view kLinuxUnderline = "\x1b[?2c";
inline constexpr std::string_view kLinuxInsert = "\x1b[?4c";
inline constexpr std::string_view kLinuxDefault = "\x1b[?0c";

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});

  // The terminal's size; a change forces a whole repaint.
  void SetSize(TerminalSize size);
  TerminalSize size() const { return size_; }
  bool TooSmall() const { return size_.rows < kMinimumSize.rows || size_.columns < kMinimumSize.columns; }

  // Forget what the terminal shows: the next Render repaints everything
  // (after SIGCONT, after a resize, or when the terminal was disturbed).
  void Invalidate();

  // Something else moved the terminal's cursor and wrote at it (the fatal
  // report): its position is no longer known.
  void CursorMovedElsewhere() { row_ = column_ = 0; }

  // Appends to `out` the bytes that make the terminal show `screen` and
  // `cursor`; nothing when the terminal already shows them. A terminal below
  // the minimum size gets a centred notice instead, once.
  void Render(const ScreenMemory& screen, const CursorView& cursor, std::string& out);

  // The bytes that give the terminal back its own cursor and colours: normal
  // attributes, the default cursor shape, cursor shown.
  std::string RestoreSequence() const;

  // The bytes that blank every cell the renderer may have drawn (for a
  // terminal without an alternate screen), in the terminal's own colours.
  std::string BlankSequence() const;

  // Number of rows of the screen that the terminal shows (24 or 25).
  int ShownRows() const;

 private:
  void RenderNotice(std::string& out);
  // Forgets what the terminal shows, but not whether the notice is current.
  void Forget();
  void MoveTo(int row, int column, std::string& out);
  void SetAttribute(std::uint8_t attribute, std::string& out);
  void WriteGlyph(std::uint8_t code, std::string& out);
  void RenderCursor(const CursorView& cursor, std::string& out);

  RenderOptions options_;
  TerminalSize size_{};
  // What the terminal shows: code in the low byte, attribute in the high one.
  std::array<std::uint16_t, kRows * kColumns> shown_{};
  bool whole_ = true;          // nothing shown is known: repaint everything
  bool notice_shown_ = false;  // the notice is on the terminal: erase it first
  // The notice on the terminal is the one for its size, undisturbed; a
  // resize or Invalidate has it written again.
  bool notice_current_ = false;
  int attribute_ = -1;         // the SGR state of the terminal, -1 unknown
  int row_ = 0, column_ = 0;   // where the terminal's cursor is, 0 unknown
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
};

}  // namespace quorvantel::terminal
