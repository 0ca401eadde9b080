/*
 * Turns printing, cursor moves and key requests into changes of the screen memory and calls on a
 * Terminal. Printing alters only the memory; the display follows at Present, which KeyWaiting and
 * TakeKey run first, so output is visible before the program waits. Screen operations run
 * ApplyStartupScroll before their own work, and those that continue from the cursor then run
 * TakeStartupCursor, because row_ and column_ mean nothing until that or MoveCursor has set them.
 * Key events leave through NextEvent, which hands out the event held by WaitForKey before asking
 * the terminal.
 */
#include "console/console.hpp"

#include <algorithm>
#include <cstring>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"

namespace quorvantel::console {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::size_t kRowBytes = 2 * kColumns;
// Two bytes a cell make a row 160 bytes and the 24-row window 3840; row 25 lies beyond that, out
// of reach of scrolling and blanking.
constexpr std::size_t kWindowBytes = kRowBytes * kWindowRows;

// Tab stops are every 8 columns; the pending-wrap position counts as one.
bool AtTabStop(int column) { return (column - 1) % 8 == 0 && column != 1; }

void FillBlanks(std::uint8_t* cells, std::size_t count, std::uint8_t attribute) {
  for (std::size_t i = 0; i < count; ++i) {
    cells[2 * i] = kBlank;
    cells[2 * i + 1] = attribute;
  }
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {
  FillBlanks(memory_.data(), kRows * kColumns, kStartAttribute);
}

// The answer is kept, so the terminal is asked at most once. Clamping keeps a position outside the
// screen from becoming an offset outside the memory. Row 25 is kept as found, because
// ApplyStartupScroll has to see it.
const ScreenPosition& Console::Start() const {
  if (!start_) {
    const ScreenPosition found = terminal_.StartupCursor();
    start_ = ScreenPosition{std::clamp(found.row, 1, kRows), std::clamp(found.column, 1, kColumns)};
  }
  return *start_;
}

ScreenPosition Console::Cursor() const {
  if (cursor_placed_) return {row_, column_};
  const ScreenPosition start = Start();
  return {std::min(start.row, kWindowRows), start.column};
}

ScreenPosition Console::StartupCursor() const {
  const ScreenPosition start = Start();
  return {std::min(start.row, kWindowRows), start.column};
}

// Operations that go on from where the cursor is take it from the terminal
// first, unless it has been placed.
void Console::TakeStartupCursor() {
  if (cursor_placed_) return;
  const ScreenPosition cursor = Cursor();
  row_ = cursor.row;
  column_ = cursor.column;
  cursor_placed_ = true;
}

bool Console::WindowHoldsOnlyStartBlanks() const {
  for (std::size_t at = 0; at < kWindowBytes; at += 2) {
    if (memory_[at] != kBlank || memory_[at + 1] != kStartAttribute) return false;
  }
  return true;
}

void Console::ApplyStartupScroll() {
  if (startup_scroll_done_) return;
  // Set even when the scroll turns out not to be needed: the decision is made once, at the first
  // operation, and later text must not be shifted by it.
  startup_scroll_done_ = true;
  // Scrolling a window of nothing but blanks in the start colours changes
  // nothing, and then the start-up row need not be known yet.
  if (WindowHoldsOnlyStartBlanks()) return;
  if (Start().row == kRows) ScrollWindow(kStartAttribute);
}

void Console::ScrollWindow(std::uint8_t attribute) {
  std::uint8_t* cells = memory_.data();
  // The source and target overlap by all but one row, which memmove allows and memcpy does not.
  std::memmove(cells, cells + kRowBytes, kWindowBytes - kRowBytes);
  FillBlanks(cells + kWindowBytes - kRowBytes, kColumns, attribute);
}

void Console::BlankWindow() { FillBlanks(memory_.data(), kWindowRows * kColumns, attribute_); }

void Console::MoveCursor(int row, int column) {
  // Checked before anything changes, so a refused move leaves the cursor and the start-up scroll
  // as they were.
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    RaiseFault(error::kIllegalFunctionCall);
  }
  ApplyStartupScroll();
  row_ = row;
  column_ = column;
  cursor_placed_ = true;
}

void Console::ShowCursor() {
  ApplyStartupScroll();
  shape_ = CursorShape::kUnderline;
}

void Console::SetCursorShape(CursorShape shape) {
  ApplyStartupScroll();
  shape_ = shape;
}

void Console::SetColour(int foreground) {
  if (foreground < 0 || foreground > 31) RaiseFault(error::kIllegalFunctionCall);
  ApplyStartupScroll();
  // Bits 4 to 6 are the background, bit 7 is blink and the low four bits are the colour. On a
  // black background, foreground 20 gives 80h + 4 = 84h, blinking colour 4.
  const std::uint8_t background = attribute_ & 0x70;
  attribute_ =
      static_cast<std::uint8_t>((foreground >= 16 ? 0x80 : 0) | background | (foreground & 15));
}

int Console::CursorRow() const {
  const ScreenPosition cursor = Cursor();
  if (cursor.column != kPendingWrapColumn) return cursor.row;
  return cursor.row >= kWindowRows ? kWindowRows : cursor.row + 1;
}

int Console::CursorColumn() const {
  const int column = Cursor().column;
  return column == kPendingWrapColumn ? 1 : column;
}

void Console::NewLine() {
  ApplyStartupScroll();
  TakeStartupCursor();
  column_ = 1;
  if (row_ >= kWindowRows) {
    // Row 25 is never scrolled: a new line there goes back into the window.
    row_ = kWindowRows;
    ScrollWindow(attribute_);
  } else {
    ++row_;
  }
}

void Console::PutGlyph(std::uint8_t code) {
  // The wrap waits for the next glyph, so a character in column 80 of row 24 does not scroll the
  // window by itself.
  if (column_ == kPendingWrapColumn) NewLine();
  const std::size_t offset = CellOffset(row_, column_);
  memory_[offset] = code;
  memory_[offset + 1] = attribute_;
  ++column_;
}

void Console::PutChar(std::uint8_t code) {
  ApplyStartupScroll();
  TakeStartupCursor();
  switch (code) {
    case 7:
      Beep();
      break;
    case 9:
      // Writes at least one blank. From column 1 it writes eight and stops at column 9; from
      // column 73 it stops at the pending-wrap position, 81, without starting a new row.
      do {
        PutGlyph(kBlank);
      } while (!AtTabStop(column_));
      break;
    case 10:
    case 13:
      NewLine();
      break;
    case 11:
      row_ = 1;
      column_ = 1;
      break;
    case 12:
      BlankWindow();
      row_ = 1;
      column_ = 1;
      break;
    case 28:
      // At the pending-wrap position the cursor is shown in column 80, and
      // the cursor keys move it from there.
      if (column_ >= kColumns) {
        // On the last window row and on row 25 the cursor stops at the right edge instead of
        // scrolling.
        if (row_ >= kWindowRows) {
          column_ = kColumns;
        } else {
          ++row_;
          column_ = 1;
        }
      } else {
        ++column_;
      }
      break;
    case 29:
      if (column_ == kPendingWrapColumn) {
        // One cell left of the column 80 the user sees is 79.
        column_ = kColumns - 1;
      } else if (column_ > 1) {
        --column_;
      } else if (row_ != 1 && row_ != kRows) {
        // Reached only from rows 2 to 24, so the cursor can neither leave the top nor cross from
        // row 25 into the window.
        --row_;
        column_ = kColumns;
      }
      break;
    case 30:
      if (row_ != 1 && row_ != kRows) --row_;
      break;
    case 31:
      if (row_ < kWindowRows) ++row_;
      break;
    default:
      PutGlyph(code);
      break;
  }
}

void Console::PrintLine(std::string_view text) {
  ApplyStartupScroll();
  TakeStartupCursor();
  // At column 71 this is 81 - 71 = 10, so ten characters fit and eleven do not; at the
  // pending-wrap position it is 0.
  const std::size_t left = static_cast<std::size_t>(kPendingWrapColumn - column_);
  const bool fits = text.size() < 256 && text.size() <= left;
  // In column 1 a long text starts where it is, since a new line would only leave an empty row;
  // PutGlyph wraps it.
  if (column_ != 1 && !fits) NewLine();

  const bool plain = std::none_of(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) < 32; });
  // Codes below 32 may move the cursor or beep, so such texts go through PutChar one by one, as do
  // those longer than the row.
  if (plain && !text.empty() &&
      text.size() <= static_cast<std::size_t>(kPendingWrapColumn - column_)) {
    // The whole text lands on this row: store it as one block.
    std::uint8_t* cell = memory_.data() + CellOffset(row_, column_);
    for (const char c : text) {
      *cell++ = static_cast<std::uint8_t>(c);
      *cell++ = attribute_;
    }
    column_ += static_cast<int>(text.size());
  } else {
    for (const char c : text) PutChar(static_cast<std::uint8_t>(c));
  }
  NewLine();
}

void Console::StepBack() {
  ApplyStartupScroll();
  TakeStartupCursor();
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  }
}

void Console::Beep() { terminal_.Beep(); }

bool Console::KeyWaiting() {
  Present();
  return held_key_.has_value() || terminal_.KeyWaiting();
}

KeyEvent Console::NextEvent() {
  if (held_key_) {
    const KeyEvent key = *held_key_;
    held_key_.reset();
    return key;
  }
  return terminal_.WaitKey();
}

void Console::WaitForKey() {
  // Returning here also protects a key already held, which the next line would overwrite.
  if (KeyWaiting()) return;
  held_key_ = terminal_.WaitKey();
}

KeyEvent Console::TakeKey() {
  Present();
  const KeyEvent key = NextEvent();
  if (key.kind == KeyEvent::Kind::kEndOfInput) RaiseFault(error::kInputPastEndOfFile);
  return key;
}

void Console::DiscardKeys() {
  // Both places must be emptied, or a key taken by WaitForKey would survive the discard.
  held_key_.reset();
  terminal_.DiscardKeys();
}

// The loop runs again only after a dropped break key, so a character typed behind it is still
// found in the same call.
Text Console::PollKey() {
  for (;;) {
    if (!KeyWaiting()) return Text();
    const KeyEvent key = NextEvent();
    switch (key.kind) {
      case KeyEvent::Kind::kCharacter:
        return Text(1, static_cast<char>(key.code));
      case KeyEvent::Kind::kExtended:
        return Text{'\0', static_cast<char>(key.code)};
      case KeyEvent::Kind::kBreak:
        continue;
      case KeyEvent::Kind::kEndOfInput:
        RaiseFault(error::kQuietEnd);
    }
  }
}

CursorView Console::cursor_view() const {
  const ScreenPosition cursor = Cursor();
  // The pending-wrap column 81 does not exist on the display, so it is shown as 80.
  return CursorView{cursor.row, std::min(cursor.column, kColumns), shape_};
}

void Console::Present() { terminal_.Present(memory_, cursor_view()); }

}  // namespace quorvantel::console
