#pragma once
// Keeps a terminal showing the screen memory and the cursor. The renderer
// remembers what the terminal shows and turns each new state into the bytes
// that change only what differs; it writes nothing itself, so it can be
// measured and tested without a terminal.
//
// It sends only what the terminal is known to have (colours, erasing of
// characters, cursor shapes, a hidden cursor, as the options say), and it
// remembers what it has sent, so that the way out undoes exactly that.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"

namespace quorvantel::terminal {

using console::CursorShape;
using console::CursorView;
using console::kColumns;
using console::kRows;
using console::kWindowRows;
using console::ScreenMemory;

struct RenderOptions {
  bool colour = true;         // false when NO_COLOR is set or the terminal has none: no SGR colours
  bool utf8 = true;           // false: ASCII look-alikes instead of the glyphs
  bool linux_cursor = false;  // cursor shapes by the Linux console's CSI ? n c
  bool clear_on_repaint = true;  // a whole repaint first erases the terminal
  bool cursor_shapes = true;     // DECSCUSR shapes (when not linux_cursor)
  bool hide_cursor = true;       // the terminal can hide its cursor
  bool erase_characters = true;  // ECH (CSI n X) blanks cells; otherwise blanks are written
  // A terminal without an alternate screen: a cell that holds what the
  // screen memory starts with (a blank in light grey on black), and that the
  // renderer has never painted, is left as the terminal shows it, so that
  // the user's own text stays around the form. Once painted it is blanked
  // in the terminal's own colours.
  bool keep_unwritten = false;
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

// One cell as the renderer draws it: the code page 437 code in bits 0-7, the
// attribute in bits 8-15, and the flags below.
using Cell = std::uint32_t;
inline constexpr int kCellCount = kRows * kColumns;
using Cells = std::array<Cell, kCellCount>;
// Drawn in the terminal's own colours (the attribute bits are not used): the
// text of a fatal report, which sets no colour of its own.
inline constexpr Cell kTerminalColours = 1u << 16;
// A cell the program has not written (with keep_unwritten): whatever the
// terminal shows there stays, until the renderer has painted the cell.
inline constexpr Cell kUnwritten = ' ' | kTerminalColours | (1u << 17);

constexpr Cell CellOf(std::uint8_t code, std::uint8_t attribute) {
  return static_cast<Cell>(code) | (static_cast<Cell>(attribute) << 8);
}
constexpr int CellIndex(int row, int column) { return (row - 1) * kColumns + (column - 1); }

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});

  // The terminal's size; a change forces a whole repaint.
  void SetSize(TerminalSize size);
  TerminalSize size() const { return size_; }
  bool TooSmall() const {
    return size_.rows < kMinimumSize.rows || size_.columns < kMinimumSize.columns;
  }

  // Forget what the terminal shows: the next Render repaints everything
  // (after SIGCONT, after a resize, or when the terminal was disturbed).
  void Invalidate();

  // Something else moved the terminal's cursor and wrote at it: its
  // position is no longer known.
  void CursorMovedElsewhere() { row_ = column_ = 0; }

  // The cells of the shown rows of a screen memory, as Render draws them.
  Cells CellsOf(const ScreenMemory& screen) const;

  // Appends to `out` the bytes that make the terminal show `screen` and
  // `cursor`; nothing when the terminal already shows them. A terminal below
  // the minimum size gets a centred notice instead, once.
  void Render(const ScreenMemory& screen, const CursorView& cursor, std::string& out);
  void Render(const Cells& cells, const CursorView& cursor, std::string& out);

  // The bytes that undo what the renderer has sent to the terminal's cursor
  // and colours: normal attributes when a colour was sent, the default
  // cursor shape when a shape was sent, the cursor shown when it was hidden.
  // Empty when nothing of that kind was sent.
  std::string RestoreSequence() const;

  // The bytes that blank every cell the renderer has painted and that does
  // not show a blank already (for a terminal without an alternate screen),
  // in the terminal's own colours; cells it never painted are not touched.
  std::string BlankSequence() const;

  // Number of rows of the screen that the terminal shows (24 or 25).
  int ShownRows() const;

 private:
  void RenderNotice(std::string& out);
  void LeaveNotice(std::string& out);
  void MoveTo(int row, int column, std::string& out);
  void SetColours(Cell cell, std::string& out);
  void WriteGlyph(std::uint8_t code, std::string& out);
  void RenderCursor(const CursorView& cursor, std::string& out);
  void AppendBlanks(int row, int column, int count, std::string& out) const;

  RenderOptions options_;
  TerminalSize size_{};
  // What the terminal shows where it is known (kUnknown elsewhere), and
  // which cells the renderer has ever painted.
  Cells shown_{};
  std::array<bool, kCellCount> painted_{};
  bool whole_ = true;          // nothing shown is known: repaint everything
  bool notice_shown_ = false;  // the notice is on the terminal: erase it first
  // The notice on the terminal is the one for its size, undisturbed; a
  // resize or Invalidate has it written again.
  bool notice_current_ = false;
  int notice_row_ = 0, notice_column_ = 0, notice_length_ = 0;
  int attribute_ = -1;  // the SGR state of the terminal: -1 unknown, kOwnColours, or a PC attribute
  int row_ = 0, column_ = 0;  // where the terminal's cursor is, 0 unknown
  std::optional<bool> visible_;
  std::optional<CursorShape> shape_;
  // What has been sent that the way out has to undo.
  bool sent_colour_ = false;
  bool sent_shape_ = false;
  bool sent_hide_ = false;
};

}  // namespace quorvantel::terminal
