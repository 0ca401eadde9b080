#pragma once
// The line editor of numeric field entry. The line is shown from the cell
// where typing began, one cell per character, wrapping like any console
// output; the console's cursor always stands on the cell of one index of the
// line, and the editor moves it only by writing the line's own characters
// again (forwards) or by one-cell backward moves, so the line may wrap and
// scroll the text window without the editor knowing where it lies.

#include <cstddef>
#include <string>

#include "console/terminal.hpp"

namespace quorvantel::console {

class Console;

class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console) {}

  // Edits until Enter and returns the line; the console's cursor is left on
  // the cell of the edit position, with the shape it had before.
  std::string Run();

 private:
  // Ordinary characters collected from the keyboard and put in as one group.
  static constexpr std::size_t kGroupSize = 16;

  KeyEvent Take();
  void ShowEditCursor();
  // Returns true at Enter.
  bool DealWith(KeyEvent key);
  bool DealWithCharacter(std::uint8_t code);
  bool DealWithExtended(std::uint8_t scan);
  void FlushGroup();
  void PutIn(const std::string& group);
  void Remove(std::size_t index);
  void Truncate(std::size_t length);
  void GoTo(std::size_t position);
  void Redraw(std::size_t first_changed, std::size_t old_length);
  void MoveCursorTo(std::size_t index);
  void LeavePendingWrap();
  void WordLeft();
  void WordRight();
  [[noreturn]] void Break();

  Console& console_;
  std::string line_;
  std::string group_;
  std::size_t position_ = 0;
  std::size_t cursor_index_ = 0;  // the index whose cell the console's cursor is on
  bool insert_ = false;
};

}  // namespace quorvantel::console
