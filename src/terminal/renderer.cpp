#include "terminal/renderer.hpp"

#include <algorithm>
#include <string_view>

#include "terminal/glyphs.hpp"

namespace quorvantel::terminal {

using console::CellOffset;
namespace {

constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kNormalAttributes = "\x1b[0m";
constexpr std::string_view kEraseScreen = "\x1b[2J";

// Cells unchanged between two changed ones are written again, instead of
// moving the cursor over them, when that is no longer than a cursor move.
constexpr int kLongestRewrittenGap = 4;

// PC colour numbers run blue-green-red in bits 0-2, ANSI ones red-green-blue.
constexpr int AnsiColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

int ForegroundParameter(std::uint8_t attribute) {
  const int pc = attribute & 0x0F;
  return (pc >= 8 ? 90 : 30) + AnsiColour(pc & 7);
}
int BackgroundParameter(std::uint8_t attribute) { return 40 + AnsiColour((attribute >> 4) & 7); }
bool Blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

std::uint16_t CellAt(const ScreenMemory& screen, int row, int column) {
  const std::size_t at = CellOffset(row, column);
  return static_cast<std::uint16_t>(screen[at] | (screen[at + 1] << 8));
}

}  // namespace

Renderer::Renderer(RenderOptions options) : options_(options) {}

void Renderer::SetSize(TerminalSize size) {
  if (size == size_) return;
  size_ = size;
  Invalidate();
}

void Renderer::Invalidate() {
  Forget();
  notice_current_ = false;
}

void Renderer::Forget() {
  whole_ = true;
  attribute_ = -1;
  row_ = column_ = 0;
  visible_.reset();
  shape_.reset();
}

int Renderer::ShownRows() const { return std::min(kRows, size_.rows); }

void Renderer::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  out += "\x1b[";
  AppendNumber(row, out);
  if (column != 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
  row_ = row;
  column_ = column;
}

void Renderer::SetAttribute(std::uint8_t attribute, std::string& out) {
  if (!options_.colour || attribute_ == attribute) return;
  out += "\x1b[";
  if (attribute_ < 0) {
    out += Blinks(attribute) ? "0;5;" : "0;";
    AppendNumber(ForegroundParameter(attribute), out);
    out += ';';
    AppendNumber(BackgroundParameter(attribute), out);
  } else {
    const auto old = static_cast<std::uint8_t>(attribute_);
    bool first = true;
    auto parameter = [&](int value) {
      if (!first) out += ';';
      AppendNumber(value, out);
      first = false;
    };
    if (Blinks(old) != Blinks(attribute)) parameter(Blinks(attribute) ? 5 : 25);
    if (ForegroundParameter(old) != ForegroundParameter(attribute)) parameter(ForegroundParameter(attribute));
    if (BackgroundParameter(old) != BackgroundParameter(attribute)) parameter(BackgroundParameter(attribute));
  }
  out += 'm';
  attribute_ = attribute;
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
  if (TooSmall()) {
    RenderNotice(out);
    return;
  }
  if (whole_) {
    if (options_.clear_on_repaint || notice_shown_) {
      if (options_.colour) out += kNormalAttributes;
      out += kEraseScreen;
      attribute_ = -1;
    }
    notice_shown_ = notice_current_ = false;
  }
  const int rows = ShownRows();
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const std::uint16_t cell = CellAt(screen, row, column);
      const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + (column - 1));
      if (!whole_ && shown_[index] == cell) continue;
      // A short run of unchanged cells in the current colours since the
      // terminal's cursor is cheaper to write again than to jump over.
      if (row == row_ && column > column_ && column - column_ <= kLongestRewrittenGap) {
        bool same_colours = true;
        for (int c = column_; c < column; ++c) {
          const std::size_t gap = index - static_cast<std::size_t>(column - c);
          same_colours = same_colours && (!options_.colour || (shown_[gap] >> 8) == attribute_);
        }
        if (same_colours) {
          for (int c = column_; c < column;) {
            const std::size_t gap = index - static_cast<std::size_t>(column - c);
            WriteGlyph(static_cast<std::uint8_t>(shown_[gap] & 0xFF), out);
            c = column_;
          }
        }
      }
      MoveTo(row, column, out);
      SetAttribute(static_cast<std::uint8_t>(cell >> 8), out);
      WriteGlyph(static_cast<std::uint8_t>(cell & 0xFF), out);
      shown_[index] = cell;
    }
  }
  whole_ = false;
  RenderCursor(cursor, out);
}

void Renderer::RenderCursor(const CursorView& cursor, std::string& out) {
  const bool show = cursor.shape != CursorShape::kHidden && cursor.row <= ShownRows();
  if (!show) {
    if (visible_ != false) out += kHideCursor;
    visible_ = false;
    return;
  }
  MoveTo(cursor.row, std::clamp(cursor.column, 1, kColumns), out);
  if (shape_ != cursor.shape) {
    const bool insert = cursor.shape == CursorShape::kInsert;
    if (options_.linux_cursor) {
      out += insert ? kLinuxInsert : kLinuxUnderline;
    } else {
      out += insert ? kDecscusrInsert : kDecscusrUnderline;
    }
    shape_ = cursor.shape;
  }
  if (visible_ != true) out += kShowCursor;
  visible_ = true;
}

void Renderer::RenderNotice(std::string& out) {
  if (notice_current_) return;
  const std::string notice = "Screen too small: needs " + std::to_string(kMinimumSize.columns) + "x" +
                             std::to_string(kMinimumSize.rows) + ", has " + std::to_string(size_.columns) +
                             "x" + std::to_string(size_.rows);
  const std::string shown = notice.substr(0, static_cast<std::size_t>(std::max(size_.columns, 1)));
  if (options_.colour) out += kNormalAttributes;
  out += kHideCursor;
  out += kEraseScreen;
  const int row = std::max(1, (size_.rows + 1) / 2);
  const int column = std::max(1, (size_.columns - static_cast<int>(shown.size())) / 2 + 1);
  row_ = column_ = 0;
  MoveTo(row, column, out);
  out += shown;
  Forget();
  visible_ = false;
  notice_shown_ = true;
  notice_current_ = true;
}

std::string Renderer::RestoreSequence() const {
  std::string out;
  if (options_.colour) out += kNormalAttributes;
  out += options_.linux_cursor ? kLinuxDefault : kDecscusrDefault;
  out += kShowCursor;
  return out;
}

std::string Renderer::BlankSequence() const {
  std::string out;
  if (options_.colour) out += kNormalAttributes;
  const int rows = std::min(kRows, size_.rows);
  for (int row = 1; row <= rows; ++row) {
    out += "\x1b[" + std::to_string(row) + "H\x1b[" + std::to_string(kColumns) + "X";
  }
  out += "\x1b[H";
  return out;
}

}  // namespace quorvantel::terminal
