#pragma once
// An in-memory Terminal for tests: a queue of key events to hand out, and a
// record of everything the console asked of it (beeps, the cursor views and
// changed cells of every Present, report bytes, pauses, discards).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.hpp"
#include "console/screen_memory.hpp"
#include "console/terminal.hpp"

namespace quorvantel::console::fake {

// Extended keys by their PC scan codes, for key scripts.
namespace keys {
inline constexpr KeyEvent kF1 = KeyEvent::Extended(pc_keys::kF1);
inline constexpr KeyEvent kHome = KeyEvent::Extended(pc_keys::kHome);
inline constexpr KeyEvent kUp = KeyEvent::Extended(pc_keys::kUp);
inline constexpr KeyEvent kLeft = KeyEvent::Extended(pc_keys::kLeft);
inline constexpr KeyEvent kRight = KeyEvent::Extended(pc_keys::kRight);
inline constexpr KeyEvent kEnd = KeyEvent::Extended(pc_keys::kEnd);
inline constexpr KeyEvent kDown = KeyEvent::Extended(pc_keys::kDown);
inline constexpr KeyEvent kIns = KeyEvent::Extended(pc_keys::kIns);
inline constexpr KeyEvent kDel = KeyEvent::Extended(pc_keys::kDel);
inline constexpr KeyEvent kCtrlLeft = KeyEvent::Extended(pc_keys::kCtrlLeft);
inline constexpr KeyEvent kCtrlRight = KeyEvent::Extended(pc_keys::kCtrlRight);
inline constexpr KeyEvent kCtrlEnd = KeyEvent::Extended(pc_keys::kCtrlEnd);
inline constexpr KeyEvent kAltA = KeyEvent::Extended(pc_keys::kAltA);
inline constexpr KeyEvent kEnter = KeyEvent::Character(pc_keys::kEnter);
inline constexpr KeyEvent kBackspace = KeyEvent::Character(pc_keys::kBackspace);
inline constexpr KeyEvent kTab = KeyEvent::Character(pc_keys::kTab);
inline constexpr KeyEvent kEsc = KeyEvent::Character(pc_keys::kEsc);
inline constexpr KeyEvent kCtrlC = KeyEvent::Character(pc_keys::kCtrlC);
inline constexpr KeyEvent kBreak = KeyEvent::Break();
}  // namespace keys

class FakeTerminal : public Terminal {
 public:
  // What one Present call would have had to send.
  struct PresentRecord {
    CursorView cursor;
    int changed_cells = 0;        // cells that differ from the previous Present
    bool cursor_changed = false;  // shape, or position of a shown cursor
    bool SendsNothing() const { return changed_cells == 0 && !cursor_changed; }
  };

  explicit FakeTerminal(ScreenPosition startup = {1, 1}) : startup_(startup) {}

  // --- set-up ---
  // Each byte becomes a character key with that code.
  FakeTerminal& Type(std::string_view characters) {
    for (const char c : characters) {
      keys_.push_back(KeyEvent::Character(static_cast<std::uint8_t>(c)));
    }
    return *this;
  }
  FakeTerminal& Press(KeyEvent key) {
    keys_.push_back(key);
    return *this;
  }
  FakeTerminal& Press(std::initializer_list<KeyEvent> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    return *this;
  }
  // Keys that arrive only after the next DiscardKeys (typed after a pause).
  FakeTerminal& TypeAfterDiscard(std::string_view characters) {
    for (const char c : characters) {
      later_keys_.push_back(KeyEvent::Character(static_cast<std::uint8_t>(c)));
    }
    return *this;
  }
  // Input that is redirected from a file: once the queue is empty a waiting
  // EndOfInput event is reported. (WaitKey on an empty queue always gives
  // EndOfInput, so a test never hangs.)
  void SetRedirectedInput(bool redirected) {
    input_is_console_ = !redirected;
    end_of_input_waits_ = redirected;
  }
  // A slow typist: no key is ever waiting when the console asks, yet every
  // wait receives the next key, so each key is dealt with on its own. (Not
  // for PollKey, which would then never see a key.)
  void SetKeysArriveOneByOne(bool one_by_one) { one_by_one_ = one_by_one; }
  void SetOutputIsConsole(bool console) { output_is_console_ = console; }
  void SetInputIsConsole(bool console) { input_is_console_ = console; }

  // --- Terminal ---
  void Present(const ScreenMemory& screen, const CursorView& cursor) override {
    PresentRecord record;
    record.cursor = cursor;
    // The display starts unknown (all zero), so the first Present sends every cell.
    for (std::size_t i = 0; i < kShownBytes; i += 2) {
      if (screen[i] != shown_[i] || screen[i + 1] != shown_[i + 1]) ++record.changed_cells;
    }
    const bool visible = cursor.shape != CursorShape::kHidden;
    record.cursor_changed =
        cursor.shape != shown_cursor_.shape ||
        (visible && (cursor.row != shown_cursor_.row || cursor.column != shown_cursor_.column));
    std::copy(screen.begin(), screen.begin() + kShownBytes, shown_.begin());
    shown_cursor_ = cursor;
    if (shapes.empty() || shapes.back() != cursor.shape) shapes.push_back(cursor.shape);
    presents.push_back(record);
    log += "P";
  }
  void Beep() override {
    ++beeps;
    log += "B";
  }
  ScreenPosition StartupCursor() override {
    if (startup_asks++ == 0) presents_before_startup_ask = presents.size();
    return startup_;
  }
  bool KeyWaiting() override {
    if (one_by_one_) return false;
    return !keys_.empty() || end_of_input_waits_;
  }
  KeyEvent WaitKey() override {
    log += "W";
    if (keys_.empty()) return KeyEvent::EndOfInput();
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void DiscardKeys() override {
    ++discards;
    log += "D";
    keys_.assign(later_keys_.begin(), later_keys_.end());
    later_keys_.clear();
  }
  bool InputIsConsole() const override { return input_is_console_; }
  bool OutputIsConsole() const override { return output_is_console_; }
  void WriteReport(std::string_view bytes) override {
    report.append(bytes);
    log += "R";
  }
  void Pause(int milliseconds) override {
    pauses.push_back(milliseconds);
    log += "S";
  }

  std::size_t keys_left() const { return keys_.size(); }
  // The cursor as last presented.
  const CursorView& shown_cursor() const { return shown_cursor_; }

  // --- records ---
  int beeps = 0;
  int discards = 0;
  // How often the start-up cursor was asked for, and how many Presents came
  // before the first time.
  int startup_asks = 0;
  std::size_t presents_before_startup_ask = 0;
  std::vector<PresentRecord> presents;
  std::vector<CursorShape> shapes;  // presented cursor shapes, repeats folded
  std::vector<int> pauses;
  std::string report;
  // One letter per call, in order: P Present, B Beep, W WaitKey, D DiscardKeys,
  // R WriteReport, S Pause.
  std::string log;

 private:
  ScreenPosition startup_;
  std::deque<KeyEvent> keys_;
  std::deque<KeyEvent> later_keys_;
  bool input_is_console_ = true;
  bool output_is_console_ = true;
  bool end_of_input_waits_ = false;
  bool one_by_one_ = false;
  ScreenMemory shown_{};
  CursorView shown_cursor_{};
};

// The code and the attribute of a cell of a screen memory.
inline std::uint8_t CodeAt(const ScreenMemory& memory, int row, int column) {
  return memory[CellOffset(row, column)];
}
inline std::uint8_t AttributeAt(const ScreenMemory& memory, int row, int column) {
  return memory[CellOffset(row, column) + 1];
}
// The characters of `length` cells from (row, column) on the same row.
inline std::string RowText(const ScreenMemory& memory, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    text.push_back(static_cast<char>(CodeAt(memory, row, c)));
  }
  return text;
}

}  // namespace quorvantel::console::fake
