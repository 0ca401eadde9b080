/*
 * Turns frames of cells into terminal output by comparing each with shown_, the cells the terminal
 * is believed to show, and appending bytes for the differences only. Cursor position, colours,
 * visibility and shape are remembered in the same way, so that nothing already in force is sent
 * again. This holds only while the appended bytes reach the terminal complete and in order; after
 * anything else has disturbed the screen, Invalidate makes the next frame start from nothing
 * known. On a terminal that is too small a notice replaces the frame. The sent_ flags and painted_
 * record what RestoreSequence and BlankSequence have to undo.
 */
#include "terminal/renderer.hpp"

#include <algorithm>
#include <string_view>

#include "console/console.hpp"
#include "terminal/glyphs.hpp"

namespace quorvantel::terminal {

using console::CellOffset;
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kNormalAttributes = "\x1b[0m";
// Erasing does not move the cursor, so row_ and column_ stay true after it.
constexpr std::string_view kEraseScreen = "\x1b[2J";

// What the renderer does not know the terminal to show.
constexpr Cell kUnknown = 0xFFFFFFFFu;
// The SGR state "the terminal's own colours".
constexpr int kOwnColours = -2;

// Cells unchanged between two changed ones are written again, instead of
// moving the cursor over them, when that is no longer than a cursor move.
constexpr int kLongestRewrittenGap = 4;

// PC colour numbers run blue-green-red in bits 0-2, ANSI ones red-green-blue.
constexpr int AnsiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

// Colours 8 to 15 use the bright range from 90. Attribute 0x1E, for instance, has foreground 14:
// 90 + AnsiColour(6) = 93, with background 40 + AnsiColour(1) = 44.
int ForegroundParameter(std::uint8_t attribute) {
  const int pc = attribute & 0x0F;
  return (pc >= 8 ? 90 : 30) + AnsiColour(pc & 7);
}
int BackgroundParameter(std::uint8_t attribute) { return 40 + AnsiColour((attribute >> 4) & 7); }
bool Blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

// The result is kOwnColours or an attribute from 0 to 255, so it never equals the -1 that
// attribute_ holds while the terminal's colours are unknown.
int ColourState(Cell cell) {
  return (cell & kTerminalColours) != 0 ? kOwnColours : static_cast<int>((cell >> 8) & 0xFF);
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(options) { shown_.fill(kUnknown); }

void Renderer::SetSize(TerminalSize size) {
  if (size == size_) return;
  size_ = size;
  Invalidate();
}

// Forgets what the terminal shows, but keeps painted_, notice_shown_ and the sent_ flags: what was
// drawn or switched on must still be undone later. Position 0 means unknown, as rows and columns
// count from 1.
void Renderer::Invalidate() {
  notice_current_ = false;
  whole_ = true;
  shown_.fill(kUnknown);
  attribute_ = -1;
  row_ = column_ = 0;
  visible_.reset();
  shape_.reset();
}

// A shorter terminal gets the top rows only.
int Renderer::ShownRows() const { return std::min(kRows, size_.rows); }

Cells Renderer::CellsOf(const ScreenMemory& screen) const {
  Cells cells;
  for (std::size_t at = 0; at < cells.size(); ++at) cells[at] = CellOf(screen[2 * at], screen[2 * at + 1]);
  if (!options_.keep_unwritten) return cells;
  for (Cell& cell : cells) {
    // A space in the start attribute counts as never written, even if the program put it there
    // itself.
    if (cell == CellOf(' ', console::kStartAttribute)) cell = kUnwritten;
  }
  return cells;
}

void Renderer::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  out += "\x1b[";
  AppendNumber(row, out);
  // The column defaults to 1, so ESC [ 5 H is enough for the start of row 5.
  if (column != 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
  row_ = row;
  column_ = column;
}

void Renderer::SetColours(Cell cell, std::string& out) {
  if (!options_.colour) return;
  const int wanted = ColourState(cell);
  if (attribute_ == wanted) return;
  if (wanted == kOwnColours) {
    // Until a colour is sent the terminal keeps its own.
    if (sent_colour_) out += kNormalAttributes;
    attribute_ = kOwnColours;
    return;
  }
  const auto attribute = static_cast<std::uint8_t>(wanted);
  out += "\x1b[";
  // From unknown or own colours there is nothing to build on, so a reset comes first and both
  // colours follow.
  if (attribute_ < 0) {
    out += Blinks(attribute) ? "0;5;" : "0;";
    AppendNumber(ForegroundParameter(attribute), out);
    out += ';';
    AppendNumber(BackgroundParameter(attribute), out);
  } else {
    // Only the differing parts are sent: from 0x1F to 0x1E that is ESC [ 93 m. Blink, foreground
    // and background cover all eight bits, so unequal attributes give at least one parameter; an
    // empty list would mean a reset.
    const auto old = static_cast<std::uint8_t>(attribute_);
    bool first = true;
    auto parameter = [&](int value) {
      if (!first) out += ';';
      AppendNumber(value, out);
      first = false;
    };
    if (Blinks(old) != Blinks(attribute)) parameter(Blinks(attribute) ? 5 : 25);
    if (ForegroundParameter(old) != ForegroundParameter(attribute))
      parameter(ForegroundParameter(attribute));
    if (BackgroundParameter(old) != BackgroundParameter(attribute))
      parameter(BackgroundParameter(attribute));
  }
  out += 'm';
  attribute_ = wanted;
  sent_colour_ = true;
}

void Renderer::WriteGlyph(std::uint8_t code, std::string& out) {
  if (options_.utf8) {
    out += Utf8Glyph(code);
  } else {
    out += AsciiGlyph(code);
  }
  // After column 80 the terminal's cursor is at its right edge or beyond;
  // where exactly depends on the terminal, so it is taken as unknown.
  if (++column_ > kColumns) row_ = column_ = 0;
}

void Renderer::Render(const ScreenMemory& screen, const CursorView& cursor, std::string& out) {
  Render(CellsOf(screen), cursor, out);
}

void Renderer::Render(const Cells& cells, const CursorView& cursor, std::string& out) {
  if (TooSmall()) {
    RenderNotice(out);
    return;
  }
  // Comes before the test of whole_, which LeaveNotice clears when it has erased the screen
  // itself.
  if (notice_shown_) LeaveNotice(out);
  if (whole_ && options_.clear_on_repaint) {
    // Many terminals fill erased cells with the current background, so the colours are reset
    // first.
    if (sent_colour_) {
      out += kNormalAttributes;
      attribute_ = kOwnColours;
    }
    out += kEraseScreen;
  }
  whole_ = false;
  const int rows = ShownRows();
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const auto index = static_cast<std::size_t>(CellIndex(row, column));
      const Cell cell = cells[index];
      if (shown_[index] == cell) continue;
      // The user's own text stays where the program has written nothing.
      if (options_.keep_unwritten && !painted_[index] && cell == kUnwritten) continue;
      // A short run of known cells in the current colours since the
      // terminal's cursor is cheaper to write again than to jump over.
      if (row == row_ && column > column_ && column - column_ <= kLongestRewrittenGap) {
        // WriteGlyph sends no colours, so each cell of the gap must be known and already in the
        // colours in force. With the cursor at column 10 and the change at 13, three ASCII glyphs
        // take 3 bytes, where ESC [ 5 ; 13 H takes 7.
        bool rewritable = true;
        for (int c = column_; c < column; ++c) {
          const Cell gap = shown_[index - static_cast<std::size_t>(column - c)];
          rewritable =
              rewritable && gap != kUnknown && (!options_.colour || ColourState(gap) == attribute_);
        }
        if (rewritable) {
          for (int c = column_; c < column;) {
            const Cell gap = shown_[index - static_cast<std::size_t>(column - c)];
            WriteGlyph(static_cast<std::uint8_t>(gap & 0xFF), out);
            // WriteGlyph has advanced column_. It ends at `column`, at most 80, so the MoveTo
            // below then sends nothing.
            c = column_;
          }
        }
      }
      MoveTo(row, column, out);
      SetColours(cell, out);
      WriteGlyph(static_cast<std::uint8_t>(cell & 0xFF), out);
      shown_[index] = cell;
      painted_[index] = true;
    }
  }
  // Comes last, because writing cells moves the terminal's cursor.
  RenderCursor(cursor, out);
}

// A cursor below the last shown row is treated as hidden. An empty visible_ or shape_ differs from
// every value, so after Invalidate the state is sent afresh.
void Renderer::RenderCursor(const CursorView& cursor, std::string& out) {
  const bool show = cursor.shape != CursorShape::kHidden && cursor.row <= ShownRows();
  if (!show) {
    if (options_.hide_cursor && visible_ != false) {
      out += kHideCursor;
      sent_hide_ = true;
    }
    visible_ = false;
    return;
  }
  // Moves before showing, so that the cursor appears in its new place.
  MoveTo(cursor.row, std::clamp(cursor.column, 1, kColumns), out);
  if (shape_ != cursor.shape) {
    const bool insert = cursor.shape == CursorShape::kInsert;
    if (options_.linux_cursor) {
      out += insert ? kLinuxInsert : kLinuxUnderline;
      sent_shape_ = true;
    } else if (options_.cursor_shapes) {
      out += insert ? kDecscusrInsert : kDecscusrUnderline;
      sent_shape_ = true;
    }
    shape_ = cursor.shape;
  }
  if (options_.hide_cursor && visible_ != true) out += kShowCursor;
  visible_ = true;
}

// Leaves row_ and column_ untouched although the terminal's cursor moves; a caller that goes on
// drawing must set them to 0.
void Renderer::AppendBlanks(int row, int column, int count, std::string& out) const {
  out += "\x1b[";
  AppendNumber(row, out);
  out += ';';
  AppendNumber(column, out);
  out += 'H';
  if (options_.erase_characters) {
    out += "\x1b[";
    AppendNumber(count, out);
    out += 'X';
  } else {
    out.append(static_cast<std::size_t>(count), ' ');
  }
}

void Renderer::RenderNotice(std::string& out) {
  // The same notice is not sent again for each frame; a new size or Invalidate clears the flag.
  if (notice_current_) return;
  const std::string notice = "Screen too small: needs " + std::to_string(kMinimumSize.columns) +
                             "x" + std::to_string(kMinimumSize.rows) + ", has " +
                             std::to_string(size_.columns) + "x" + std::to_string(size_.rows);
  // Cut to the terminal's width so that it does not wrap.
  const std::string shown = notice.substr(0, static_cast<std::size_t>(std::max(size_.columns, 1)));
  if (sent_colour_) out += kNormalAttributes;
  if (options_.hide_cursor) {
    out += kHideCursor;
    sent_hide_ = true;
  }
  if (options_.keep_unwritten) {
    // Only what the program drew goes, as far as the terminal still shows it.
    std::string blanks = BlankSequence();
    // BlankSequence begins with the reset already sent above. It must run before the cells and
    // notice fields below change, since it reads what was drawn until now, an earlier notice
    // included.
    if (sent_colour_ && blanks.starts_with(kNormalAttributes))
      blanks.erase(0, kNormalAttributes.size());
    out += blanks;
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const auto index = static_cast<std::size_t>(CellIndex(row, column));
        const bool visible = row <= size_.rows && column <= size_.columns;
        // Painted cells within the terminal are now blank in its own colours. Those under the
        // notice become so again when LeaveNotice blanks it.
        shown_[index] = painted_[index] && visible ? kUnwritten : kUnknown;
      }
    }
  } else {
    out += kEraseScreen;
    shown_.fill(kUnknown);
  }
  // Centres the text: 20 rows give row 10, and 40 characters in 60 columns start at column 11.
  notice_row_ = std::max(1, (size_.rows + 1) / 2);
  notice_column_ = std::max(1, (size_.columns - static_cast<int>(shown.size())) / 2 + 1);
  notice_length_ = static_cast<int>(shown.size());
  row_ = column_ = 0;
  MoveTo(notice_row_, notice_column_, out);
  out += shown;
  // The next full frame has to repaint the screen.
  whole_ = true;
  attribute_ = sent_colour_ ? kOwnColours : -1;
  row_ = column_ = 0;
  visible_ = false;
  shape_.reset();
  notice_shown_ = true;
  notice_current_ = true;
}

void Renderer::LeaveNotice(std::string& out) {
  notice_shown_ = false;
  notice_current_ = false;
  if (options_.keep_unwritten) {
    if (sent_colour_ && attribute_ != kOwnColours) {
      out += kNormalAttributes;
      attribute_ = kOwnColours;
    }
    // Blanks just the notice, leaving the user's own text around it.
    AppendBlanks(notice_row_, notice_column_, notice_length_, out);
    row_ = column_ = 0;
    return;
  }
  if (sent_colour_) {
    out += kNormalAttributes;
    attribute_ = kOwnColours;
  }
  out += kEraseScreen;
  // The screen has just been erased, so Render need not erase it again.
  whole_ = false;
}

// Undoes only what was really sent, so a terminal that got no colours, shape or hiding gets no
// bytes. The flags stay set, and a second call gives the same sequence.
std::string Renderer::RestoreSequence() const {
  std::string out;
  if (sent_colour_) out += kNormalAttributes;
  if (sent_shape_) out += options_.linux_cursor ? kLinuxDefault : kDecscusrDefault;
  if (sent_hide_) out += kShowCursor;
  return out;
}

std::string Renderer::BlankSequence() const {
  std::string out;
  if (sent_colour_) out += kNormalAttributes;
  const int rows = ShownRows();
  const int columns = std::min(kColumns, size_.columns);
  // Only cells the program painted qualify. An unknown one is blanked to be sure, and a space
  // still counts when it carries a PC colour, because its background shows.
  const auto needs_blank = [&](int row, int column) {
    const auto index = static_cast<std::size_t>(CellIndex(row, column));
    if (!painted_[index]) return false;
    const Cell cell = shown_[index];
    if (cell == kUnknown) return true;
    const bool blank_glyph = (cell & 0xFF) == ' ';
    return !blank_glyph || (options_.colour && (cell & kTerminalColours) == 0);
  };
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns;) {
      if (!needs_blank(row, column)) {
        ++column;
        continue;
      }
      // Neighbouring cells go in one run: columns 5 to 9 give end = 10 and a count of 5.
      int end = column;
      while (end <= columns && needs_blank(row, end)) ++end;
      AppendBlanks(row, column, end - column, out);
      column = end;
    }
  }
  // The notice may cover cells that painted_ does not mark, so it is blanked by its recorded
  // place.
  if (notice_shown_ && options_.keep_unwritten) {
    AppendBlanks(notice_row_, notice_column_, notice_length_, out);
  }
  return out;
}

}  // namespace quorvantel::terminal
