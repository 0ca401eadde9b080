/*
 * Edits one line on the console until Enter. Run collects line characters in group_ and puts them
 * in together, while any other key first flushes the group and then goes through DealWith, so
 * edits land in typing order. The handlers change line_ and position_, and Redraw or GoTo brings
 * the screen into step. position_ is where the next edit lands and cursor_index_ the cell the
 * cursor stands on; the two agree once a key has been dealt with, and Redraw's callers rely on
 * that.
 */
#include "console/line_editor.hpp"

#include <algorithm>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "console/console.hpp"
#include "console/pc_keys.hpp"
#include "console/read_number.hpp"

namespace quorvantel::console {

namespace {

// The control codes a line can hold; every other code below 32 edits.
bool IsLineCharacter(std::uint8_t code) {
  if (code >= 32) return true;
  // clang-format off
  switch (code) {
    case 1: case 4: case 15: case 16: case 17: case 19:
    case 22: case 23: case 24: case 25: case 26:
      return true;
    default:
      return false;
  }
  // clang-format on
}

bool IsOrdinary(const KeyEvent& key) {
  return key.kind == KeyEvent::Kind::kCharacter && IsLineCharacter(key.code);
}

bool IsLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string LineEditor::Run() {
  const CursorShape shape_before = console_.cursor_shape();
  // The prompt may have ended at the right edge, so the wrap is settled before the first key.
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
      // Break throws and does not return, so control cannot run on into the case below.
      Break();
    case KeyEvent::Kind::kEndOfInput:
      break;
  }
  return false;
}

bool LineEditor::DealWithCharacter(std::uint8_t code) {
  switch (code) {
    case pc_keys::kEnter:
      insert_ = false;
      return true;
    case pc_keys::kBackspace:
      if (position_ > 0) {
        --position_;
        Remove(position_);
      } else {
        // At the start of the line Backspace deletes the character under the cursor, so abc
        // becomes bc.
        Remove(0);
      }
      break;
    case pc_keys::kTab:
      // Blanks run to the next multiple of 8 counted from the line's start: 3 at position 5, 8 at
      // position 8. In overwrite mode they replace what they cover.
      PutIn(std::string(8 - position_ % 8, ' '));
      break;
    case pc_keys::kEsc:
    case pc_keys::kCtrlU:
      insert_ = false;
      position_ = 0;
      Truncate(0);
      break;
    case pc_keys::kCtrlE:
      insert_ = false;
      Truncate(position_);
      break;
    case pc_keys::kCtrlK:
      insert_ = false;
      GoTo(0);
      break;
    case pc_keys::kCtrlN:
      insert_ = false;
      GoTo(line_.size());
      break;
    case pc_keys::kCtrlBracket:
      insert_ = false;
      if (position_ > 0) GoTo(position_ - 1);
      break;
    case pc_keys::kCtrlBackslash:
      insert_ = false;
      if (position_ < line_.size()) {
        GoTo(position_ + 1);
      } else {
        // At the end a step right lengthens the line by a blank, or beeps when it is full.
        PutIn(" ");
      }
      break;
    case pc_keys::kCtrlB:
      insert_ = false;
      WordLeft();
      break;
    case pc_keys::kCtrlF:
      insert_ = false;
      WordRight();
      break;
    case pc_keys::kCtrlR:
      // Insert mode lasts through typing, Tab, Backspace and Del, while the keys that move or cut
      // end it.
      insert_ = !insert_;
      break;
    case pc_keys::kCtrlJ:
      insert_ = false;
      break;
    case pc_keys::kCtrlT:
      break;
    case pc_keys::kCtrlC:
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
    case pc_keys::kDel:
      Remove(position_);
      break;
    case pc_keys::kCtrlEnd:
      return DealWithCharacter(pc_keys::kCtrlE);
    case pc_keys::kHome:
      return DealWithCharacter(pc_keys::kCtrlK);
    case pc_keys::kEnd:
      return DealWithCharacter(pc_keys::kCtrlN);
    case pc_keys::kLeft:
      return DealWithCharacter(pc_keys::kCtrlBracket);
    case pc_keys::kRight:
      return DealWithCharacter(pc_keys::kCtrlBackslash);
    case pc_keys::kCtrlLeft:
      return DealWithCharacter(pc_keys::kCtrlB);
    case pc_keys::kCtrlRight:
      return DealWithCharacter(pc_keys::kCtrlF);
    case pc_keys::kIns:
      insert_ = !insert_;
      break;
    case pc_keys::kF11:
    case pc_keys::kF12:
      break;
    default:
      if (scan < pc_keys::kF1 || scan > pc_keys::kF10) console_.Beep();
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
  // Overwriting lengthens the line only by what passes its end: 5 characters at position 8 of a
  // 10-character line give 13, inserting them gives 15.
  const std::size_t new_length =
      insert_ ? old_length + group.size() : std::max(old_length, position_ + group.size());
  // A group that does not fit is refused whole with one beep, and FlushGroup still empties it.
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
  // Callers change line_ first and pass an index at or before the cursor, so this never moves
  // forwards over changed text.
  MoveCursorTo(first_changed);
  for (std::size_t i = first_changed; i < line_.size(); ++i) {
    console_.PutChar(static_cast<std::uint8_t>(line_[i]));
  }
  for (std::size_t i = line_.size(); i < old_length; ++i) console_.PutChar(' ');
  // The writes above bypass cursor_index_, so it is set to one past the last cell written.
  // Deleting index 1 of abcd writes c, d and a blank, leaving 4, and three steps back reach 1.
  cursor_index_ = std::max(line_.size(), old_length);
  if (first_changed > cursor_index_) cursor_index_ = first_changed;
  MoveCursorTo(position_);
  LeavePendingWrap();
}

// The index must not exceed line_.size(), since going forwards reads line_ at every index passed.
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
  // One write and one step back cancel out, so cursor_index_ stays right.
  console_.StepBack();
}

// Skips separators and then the word before them: in "12 ab, cd" position 7 goes to 5 and then to
// 3, the a.
void LineEditor::WordLeft() {
  std::size_t p = position_;
  while (p > 0 && !IsLetterOrDigit(line_[p - 1])) --p;
  while (p > 0 && IsLetterOrDigit(line_[p - 1])) --p;
  GoTo(p);
}

// Stops on the next word's first character, from 3 past 5 to 7 in the same line, or at the line's
// end.
void LineEditor::WordRight() {
  std::size_t p = position_;
  while (p < line_.size() && IsLetterOrDigit(line_[p])) ++p;
  while (p < line_.size() && !IsLetterOrDigit(line_[p])) ++p;
  GoTo(p);
}

// Typed-ahead keys are dropped so that they cannot answer a later read, and the cursor is left
// after the line's last character.
void LineEditor::Break() {
  MoveCursorTo(line_.size());
  console_.DiscardKeys();
  RaiseFault(error::kBreak);
}

}  // namespace quorvantel::console
