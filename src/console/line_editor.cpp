#include "console/line_editor.hpp"

#include <algorithm>

#include "console/console.hpp"
#include "engine/error_messages.hpp"
#include "console/read_number.hpp"
#include "engine/fault.hpp"

namespace quorvantel::console {

namespace {

// The control codes a line can hold; every other code below 32 edits.
bool IsLineCharacter(std::uint8_t code) {
  if (code >= 32) return true;
  switch (code) {
    case 1: case 4: case 15: case 16: case 17: case 19:
    case 22: case 23: case 24: case 25: case 26:
      return true;
    default:
      return false;
  }
}

bool IsOrdinary(const KeyEvent& key) {
  return key.kind == KeyEvent::Kind::kCharacter && IsLineCharacter(key.code);
}

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Character codes of the editing keys.
constexpr std::uint8_t kCtrlB = 2, kCtrlC = 3, kCtrlE = 5, kCtrlF = 6, kBackspace = 8,
                       kTab = 9, kCtrlJ = 10, kCtrlK = 11, kEnter = 13, kCtrlN = 14,
                       kCtrlR = 18, kCtrlT = 20, kCtrlU = 21, kEsc = 27, kCtrlBackslash = 28,
                       kCtrlBracket = 29;
// Scan codes of the extended editing keys.
constexpr std::uint8_t kF1 = 59, kF10 = 68, kHome = 71, kLeft = 75, kRight = 77, kEnd = 79,
                       kIns = 82, kDel = 83, kCtrlLeft = 115, kCtrlRight = 116,
                       kCtrlEnd = 117, kF11 = 133, kF12 = 134;

}  // namespace

std::string LineEditor::Run() {
  const CursorShape shape_before = console_.cursor_shape();
  LeavePendingWrap();
  bool key_waiting = false;
  for (;;) {
    // Typed-ahead characters go straight on without showing the cursor.
    if (!key_waiting) ShowEditCursor();
    const KeyEvent key = Take();
    console_.SetCursorShape(CursorShape::kHidden);
    key_waiting = false;
    if (IsOrdinary(key)) {
      if (group_.size() == kGroupSize) FlushGroup();
      group_.push_back(static_cast<char>(key.code));
      if (console_.KeyWaiting()) {
        key_waiting = true;
      } else {
        FlushGroup();
      }
      continue;
    }
    FlushGroup();
    if (DealWith(key)) break;
  }
  // The cursor passes over the line to its end and comes back.
  MoveCursorTo(line_.size());
  MoveCursorTo(position_);
  console_.SetCursorShape(shape_before);
  return line_;
}

KeyEvent LineEditor::Take() {
  try {
    return console_.TakeKey();
  } catch (const Fault&) {
    // Redirected input ended before Enter: what was typed stays on the
    // screen and the cursor goes to its end before the report.
    FlushGroup();
    MoveCursorTo(line_.size());
    throw;
  }
}

void LineEditor::ShowEditCursor() {
  console_.SetCursorShape(insert_ ? CursorShape::kInsert : CursorShape::kUnderline);
}

bool LineEditor::DealWith(KeyEvent key) {
  switch (key.kind) {
    case KeyEvent::Kind::kCharacter:
      return DealWithCharacter(key.code);
    case KeyEvent::Kind::kExtended:
      return DealWithExtended(key.code);
    case KeyEvent::Kind::kBreak:
      insert_ = false;
      Break();
    case KeyEvent::Kind::kEndOfInput:
      break;
  }
  return false;
}

bool LineEditor::DealWithCharacter(std::uint8_t code) {
  switch (code) {
    case kEnter:
      insert_ = false;
      return true;
    case kBackspace:
      if (position_ > 0) {
        --position_;
        Remove(position_);
      } else {
        Remove(0);
      }
      break;
    case kTab:
      PutIn(std::string(8 - position_ % 8, ' '));
      break;
    case kEsc:
    case kCtrlU:
      insert_ = false;
      position_ = 0;
      Truncate(0);
      break;
    case kCtrlE:
      insert_ = false;
      Truncate(position_);
      break;
    case kCtrlK:
      insert_ = false;
      GoTo(0);
      break;
    case kCtrlN:
      insert_ = false;
      GoTo(line_.size());
      break;
    case kCtrlBracket:
      insert_ = false;
      if (position_ > 0) GoTo(position_ - 1);
      break;
    case kCtrlBackslash:
      insert_ = false;
      if (position_ < line_.size()) {
        GoTo(position_ + 1);
      } else {
        PutIn(" ");
      }
      break;
    case kCtrlB:
      insert_ = false;
      WordLeft();
      break;
    case kCtrlF:
      insert_ = false;
      WordRight();
      break;
    case kCtrlR:
      insert_ = !insert_;
      break;
    case kCtrlJ:
      insert_ = false;
      break;
    case kCtrlT:
      break;
    case kCtrlC:
      insert_ = false;
      Break();
    default:
      console_.Beep();
      break;
  }
  return false;
}

bool LineEditor::DealWithExtended(std::uint8_t scan) {
  switch (scan) {
    case kDel:
      Remove(position_);
      break;
    case kCtrlEnd:
      return DealWithCharacter(kCtrlE);
    case kHome:
      return DealWithCharacter(kCtrlK);
    case kEnd:
      return DealWithCharacter(kCtrlN);
    case kLeft:
      return DealWithCharacter(kCtrlBracket);
    case kRight:
      return DealWithCharacter(kCtrlBackslash);
    case kCtrlLeft:
      return DealWithCharacter(kCtrlB);
    case kCtrlRight:
      return DealWithCharacter(kCtrlF);
    case kIns:
      insert_ = !insert_;
      break;
    case kF11:
    case kF12:
      break;
    default:
      if (scan < kF1 || scan > kF10) console_.Beep();
      break;
  }
  return false;
}

void LineEditor::FlushGroup() {
  if (group_.empty()) return;
  PutIn(group_);
  group_.clear();
}

void LineEditor::PutIn(const std::string& group) {
  const std::size_t old_length = line_.size();
  const std::size_t new_length =
      insert_ ? old_length + group.size() : std::max(old_length, position_ + group.size());
  if (new_length > kMaxEditLength) {
    console_.Beep();
    return;
  }
  const std::size_t first = position_;
  if (insert_) {
    line_.insert(position_, group);
  } else {
    line_.replace(position_, std::min(group.size(), old_length - position_), group);
  }
  position_ += group.size();
  Redraw(first, old_length);
}

void LineEditor::Remove(std::size_t index) {
  if (index >= line_.size()) return;
  const std::size_t old_length = line_.size();
  line_.erase(index, 1);
  Redraw(index, old_length);
}

void LineEditor::Truncate(std::size_t length) {
  if (length >= line_.size()) {
    GoTo(position_);
    return;
  }
  const std::size_t old_length = line_.size();
  line_.resize(length);
  Redraw(length, old_length);
}

void LineEditor::GoTo(std::size_t position) {
  position_ = position;
  MoveCursorTo(position_);
  LeavePendingWrap();
}

// Writes the line again from its first changed character, blanks the cells
// a shorter line no longer covers, and goes back to the edit position.
void LineEditor::Redraw(std::size_t first_changed, std::size_t old_length) {
  MoveCursorTo(first_changed);
  for (std::size_t i = first_changed; i < line_.size(); ++i) {
    console_.PutChar(static_cast<std::uint8_t>(line_[i]));
  }
  for (std::size_t i = line_.size(); i < old_length; ++i) console_.PutChar(' ');
  cursor_index_ = std::max(line_.size(), old_length);
  if (first_changed > cursor_index_) cursor_index_ = first_changed;
  MoveCursorTo(position_);
  LeavePendingWrap();
}

void LineEditor::MoveCursorTo(std::size_t index) {
  while (cursor_index_ > index) {
    console_.StepBack();
    --cursor_index_;
  }
  while (cursor_index_ < index) {
    console_.PutChar(static_cast<std::uint8_t>(line_[cursor_index_]));
    ++cursor_index_;
  }
}

// The cursor is never left past the right edge: the character of the edit
// position (a blank at the end of the line) is written, which wraps to the
// next row, and the cursor steps back onto it.
void LineEditor::LeavePendingWrap() {
  if (!console_.AtPendingWrap()) return;
  const char at = position_ < line_.size() ? line_[position_] : ' ';
  console_.PutChar(static_cast<std::uint8_t>(at));
  console_.StepBack();
}

void LineEditor::WordLeft() {
  std::size_t p = position_;
  while (p > 0 && !IsLetterOrDigit(line_[p - 1])) --p;
  while (p > 0 && IsLetterOrDigit(line_[p - 1])) --p;
  GoTo(p);
}

void LineEditor::WordRight() {
  std::size_t p = position_;
  while (p < line_.size() && IsLetterOrDigit(line_[p])) ++p;
  while (p < line_.size() && !IsLetterOrDigit(line_[p])) ++p;
  GoTo(p);
}

void LineEditor::Break() {
  MoveCursorTo(line_.size());
  console_.DiscardKeys();
  RaiseFault(error::kBreak);
}

}  // namespace quorvantel::console
