// The renderer's bytes read back through a terminal emulator the project did
// not write (libvterm). The input is a run of changes: cells and runs of
// text written into the screen memory, the window scrolled, the cursor moved
// and reshaped, the terminal resized (below the smallest size too), the
// terminal disturbed behind the renderer's back and the renderer told so,
// the terminal's cursor moved elsewhere. After every render the emulated
// terminal shows exactly the screen memory on its shown rows: each cell's
// glyph as the glyph table gives it (UTF-8 glyphs or ASCII look-alikes),
// its foreground, background and blink as PC colours map to the palette (or
// the terminal's own colours without colour), and the cursor where and as
// the console has it, or hidden. A terminal below the smallest size shows
// the notice instead, with the cursor hidden. At the end the sequences that
// give the terminal back (restore, blank) leave the drawn cells blank in the
// terminal's own colours with its cursor shown.
//
// A cell that the screen memory did not change and that the terminal did not
// redraw since the last check still shows what that check saw, so after each
// render only the others are read back; libvterm reports what it redrew.
//
// The first byte chooses the options and the terminal's first size, the
// next two the screen memory's first contents; the rest is the changes.

#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "console/screen_memory.hpp"
#include "console/terminal.hpp"
#include "fuzz_check.hpp"
#include "support/palette_index.hpp"
#include "terminal/glyphs.hpp"
#include "terminal/renderer.hpp"
#include "tty_driver/emulated_terminal.hpp"

namespace console = quorvantel::console;
namespace terminal = quorvantel::terminal;
using console::CellOffset;
using console::CursorShape;
using console::CursorView;
using console::kColumns;
using console::kRows;
using console::kWindowRows;
using console::ScreenMemory;
using terminal::testing::EmulatedCell;
using terminal::testing::EmulatedTerminal;

namespace {

using ::quorvantel::testing::PaletteIndex;

constexpr terminal::TerminalSize kSizes[] = {
    {kRows, kColumns}, {kWindowRows, kColumns}, {30, 100}, {kRows, kColumns}, {20, 60}, {kRows, 79},
};

terminal::TerminalSize SizeFrom(std::uint8_t byte) { return kSizes[byte % std::size(kSizes)]; }

class Session {
 public:
  // Every cell of the screen memory starts as the same code and attribute.
  // The emulator is reset to a new terminal of the size; one serves every
  // input.
  Session(EmulatedTerminal& emulated, terminal::RenderOptions options, terminal::TerminalSize size,
          std::uint8_t code, std::uint8_t attribute)
      : options_(options), size_(size), emulated_(emulated), renderer_(options) {
    const std::uint8_t cell[2] = {code, attribute};
    std::memcpy(screen_.data(), cell, 2);
    for (std::size_t filled = 2; filled < screen_.size(); filled *= 2)
      std::memcpy(screen_.data() + filled, screen_.data(),
                  std::min(filled, screen_.size() - filled));
    emulated_.Reset(size.rows, size.columns);
    renderer_.SetSize(size);
  }

  ScreenMemory& screen() { return screen_; }
  CursorView& cursor() { return cursor_; }

  void Render() {
    // One buffer for every render of every input, grown once.
    static std::string out;
    out.clear();
    renderer_.Render(screen_, cursor_, out);
    emulated_.Feed(out);
    if (renderer_.TooSmall()) {
      CheckNotice();
      check_every_cell_ = true;
    } else {
      CheckShowsScreen();
    }
  }

  void Resize(terminal::TerminalSize size) {
    size_ = size;
    emulated_.Resize(size.rows, size.columns);
    renderer_.SetSize(size);
    check_every_cell_ = true;
  }

  // Something else wrote on the terminal: text at a place, maybe in other
  // colours (only where the renderer sends colours at all); the renderer is
  // told to forget what the terminal shows.
  void Disturb(int row, int column, std::uint8_t colours, std::string_view text) {
    std::string bytes = "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    if (options_.colour)
      bytes += "\x1b[" + std::to_string(30 + colours % 8) + ";" +
               std::to_string(40 + (colours >> 4) % 8) + ";5m";
    bytes += text;
    emulated_.Feed(bytes);
    renderer_.Invalidate();
  }

  // Something else moved the terminal's cursor (the fatal report's start).
  void MoveCursorElsewhere(int row, int column) {
    emulated_.Feed("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
    renderer_.CursorMovedElsewhere();
  }

  // What the terminal back end sends at the end on a terminal without an
  // alternate screen.
  [[gnu::noinline]] void GiveBack() {
    emulated_.Feed(renderer_.RestoreSequence());
    emulated_.Feed(renderer_.BlankSequence());
    QV_REQUIRE(emulated_.cursor_visible());
    if (renderer_.TooSmall()) return;
    for (int row = 1; row <= renderer_.ShownRows(); ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const EmulatedCell cell = emulated_.Cell(row, column);
        QV_REQUIRE(cell.glyph == U' ' && cell.background == -1);
      }
    }
  }

 private:
  // The checks are kept out of line: the coverage ignorelist names them, and
  // inlined into an instrumented caller they would be traced after all.

  // Compares the cells that the screen memory changed since the last check
  // and those the terminal redrew since then; every other cell shows what
  // that check saw. After the first render, a resize or the notice, every
  // cell.
  [[gnu::noinline]] void CheckShowsScreen() {
    const int rows = std::min(kRows, size_.rows);
    QV_REQUIRE(renderer_.ShownRows() == rows);
    for (int row = 1; row <= rows; ++row) {
      const std::size_t start = CellOffset(row, 1);
      const bool row_same = std::memcmp(&screen_[start], &checked_[start], 2 * kColumns) == 0;
      if (!check_every_cell_ && row_same && !emulated_.RowDamaged(row)) continue;
      for (int column = 1; column <= kColumns; ++column) {
        const std::size_t at = CellOffset(row, column);
        const bool same = screen_[at] == checked_[at] && screen_[at + 1] == checked_[at + 1];
        if (check_every_cell_ || !same || emulated_.Damaged(row, column)) CheckCell(row, column);
      }
    }
    std::copy_n(screen_.begin(), checked_.size(), checked_.begin());
    check_every_cell_ = false;
    emulated_.ForgetDamage();
    const bool shown = cursor_.shape != CursorShape::kHidden && cursor_.row <= rows;
    QV_REQUIRE(emulated_.cursor_visible() == shown);
    if (!shown) return;
    QV_REQUIRE(emulated_.CursorRow() == cursor_.row);
    QV_REQUIRE(emulated_.CursorColumn() == std::min(cursor_.column, kColumns));
    if (!options_.linux_cursor) {
      QV_REQUIRE(emulated_.cursor_shape() == (cursor_.shape == CursorShape::kInsert
                                                  ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                  : VTERM_PROP_CURSORSHAPE_UNDERLINE));
    }
  }

  // The cell's glyph as the glyph table gives it, its colours as the
  // palette maps the attribute (or the terminal's own without colour).
  void CheckCell(int row, int column) const {
    const std::uint8_t code = screen_[CellOffset(row, column)];
    const std::uint8_t attribute = screen_[CellOffset(row, column) + 1];
    const EmulatedCell cell = emulated_.Cell(row, column);
    const char32_t glyph = options_.utf8 ? terminal::GlyphCodePoint(code)
                                         : static_cast<char32_t>(terminal::AsciiGlyph(code));
    QV_REQUIRE(cell.glyph == glyph);
    if (options_.colour) {
      QV_REQUIRE(cell.foreground == PaletteIndex(attribute & 15));
      QV_REQUIRE(cell.background == PaletteIndex((attribute >> 4) & 7));
      QV_REQUIRE(cell.blink == ((attribute & 0x80) != 0));
    } else {
      QV_REQUIRE(cell.foreground == -1 && cell.background == -1 && !cell.blink);
    }
  }

  [[gnu::noinline]] void CheckNotice() const {
    QV_REQUIRE(!emulated_.cursor_visible());
    const std::string row = emulated_.Row(std::max(1, (size_.rows + 1) / 2));
    QV_REQUIRE(row.find("Screen too small") != std::string::npos);
  }

  terminal::RenderOptions options_;
  terminal::TerminalSize size_;
  EmulatedTerminal& emulated_;
  terminal::Renderer renderer_;
  ScreenMemory screen_;  // every byte set by the constructor
  CursorView cursor_{1, 1, CursorShape::kUnderline};
  // The shown rows of the screen memory as the last check compared them.
  std::array<std::uint8_t, console::kShownBytes> checked_{};
  bool check_every_cell_ = true;
};

// Renders an input may ask for beside the first and the last: any of them
// may repaint and check every cell, so a few keep the runs short and many.
constexpr int kMostRenders = 6;

// Mostly the program's own colours, so that runs of one colour occur.
std::uint8_t AttributeFrom(std::uint8_t byte) {
  constexpr std::uint8_t kUsual[] = {7, 10, 11, 14, 15, 0x1F, 0x70, 0x8E};
  return (byte & 0x80) != 0 ? kUsual[byte & 7] : static_cast<std::uint8_t>(byte * 37 + 11);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader reader(data, size);
  const std::uint8_t setup = reader.Byte();
  terminal::RenderOptions options;
  options.colour = (setup & 1) == 0;
  options.utf8 = (setup & 2) == 0;
  options.linux_cursor = (setup & 4) != 0;
  options.clear_on_repaint = (setup & 8) == 0;
  // The renderer sends nothing that switches to the alternate screen, so
  // the emulator need not keep and resize a second screen buffer.
  static EmulatedTerminal emulated(kRows, kColumns, /*alternate_screen=*/false);
  const terminal::TerminalSize first_size = SizeFrom(static_cast<std::uint8_t>(setup >> 4));
  const std::uint8_t fill_code = reader.Byte();
  const std::uint8_t fill_attribute = reader.Byte();
  Session session(emulated, options, first_size, fill_code, fill_attribute);
  session.Render();

  for (int renders = 0; !reader.empty() && renders < kMostRenders;) {
    const std::uint8_t op = reader.Byte();
    switch (op % 10) {
      case 0:
      case 1:
      case 2: {  // one cell
        const int row = 1 + reader.Byte() % kRows;
        const int column = 1 + reader.Byte() % kColumns;
        session.screen()[CellOffset(row, column)] = reader.Byte();
        session.screen()[CellOffset(row, column) + 1] = AttributeFrom(reader.Byte());
        break;
      }
      case 3: {  // a run of text from a cell on, in one colour, over row ends
        const int row = 1 + reader.Byte() % kRows;
        const int column = 1 + reader.Byte() % kColumns;
        const int length = 1 + reader.Byte() % 200;
        const std::uint8_t attribute = AttributeFrom(reader.Byte());
        const std::uint8_t first = reader.Byte();
        const std::uint8_t step = reader.Byte() % 4;
        std::size_t at = CellOffset(row, column);
        for (int i = 0; i < length && at < console::kShownBytes; ++i, at += 2) {
          session.screen()[at] = static_cast<std::uint8_t>(first + i * step);
          session.screen()[at + 1] = attribute;
        }
        break;
      }
      case 4: {  // rows 1 to 24 scroll up one row; the last gets blanks
        ScreenMemory& screen = session.screen();
        std::copy(screen.begin() + CellOffset(2, 1),
                  screen.begin() + CellOffset(kWindowRows + 1, 1), screen.begin());
        const std::uint8_t attribute = AttributeFrom(reader.Byte());
        for (int column = 1; column <= kColumns; ++column) {
          screen[CellOffset(kWindowRows, column)] = ' ';
          screen[CellOffset(kWindowRows, column) + 1] = attribute;
        }
        break;
      }
      case 5: {  // the cursor, up to the pending-wrap column 81
        const std::uint8_t shape = reader.Byte();
        session.cursor() = {1 + reader.Byte() % kRows, 1 + reader.Byte() % (kColumns + 1),
                            static_cast<CursorShape>(shape % 3)};
        break;
      }
      case 6:
      case 7:
        session.Render();
        ++renders;
        break;
      case 8: {
        const std::uint8_t what = reader.Byte();
        if ((what & 1) != 0) {
          session.Resize(SizeFrom(static_cast<std::uint8_t>(what >> 1)));
        } else {
          session.MoveCursorElsewhere(1 + reader.Byte() % 30, 1 + reader.Byte() % 100);
        }
        break;
      }
      case 9: {
        const int row = 1 + reader.Byte() % 30;
        const int column = 1 + reader.Byte() % 100;
        const std::uint8_t colours = reader.Byte();
        std::string text(1 + reader.Byte() % 100, ' ');
        for (char& c : text) c = static_cast<char>(' ' + reader.Byte() % 95);
        session.Disturb(row, column, colours, text);
        break;
      }
    }
  }
  session.Render();
  session.GiveBack();
  return 0;
}
