#pragma once
// A terminal emulator that the project did not write (libvterm), for checking
// what the terminal back end's bytes really show: glyphs, colours, cursor.

#include <vterm.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvantel::terminal::testing {

struct EmulatedCell {
  char32_t glyph = U' ';
  int foreground = -1;  // palette index 0-15, -1 for the terminal's default
  int background = -1;
  bool blink = false;
};

class EmulatedTerminal {
 public:
  // Without the alternate screen, libvterm keeps one screen buffer instead
  // of two, and a switch to the alternate screen is ignored.
  EmulatedTerminal(int rows, int columns, bool alternate_screen = true)
      : rows_(rows), columns_(columns), damaged_(Area(rows, columns), 0) {
    vt_ = vterm_new_with_allocator(rows, columns, &allocator_, this);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &EmulatedTerminal::OnProperty;
    callbacks_.bell = &EmulatedTerminal::OnBell;
    callbacks_.damage = &EmulatedTerminal::OnDamage;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // Damage of one row comes as one span, not cell by cell.
    vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_ROW);
    vterm_screen_enable_altscreen(screen_, alternate_screen ? 1 : 0);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &EmulatedTerminal::OnOutput, this);
  }
  ~EmulatedTerminal() {
    vterm_free(vt_);
    for (const Block& block : spare_) std::free(static_cast<std::max_align_t*>(block.memory) - 1);
  }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  // A terminal given the size it has changes nothing, as a real one does not;
  // libvterm would copy its screen buffers all the same.
  void Resize(int rows, int columns) {
    if (rows == rows_ && columns == columns_) return;
    rows_ = rows;
    columns_ = columns;
    damaged_.assign(Area(rows, columns), 1);
    vterm_set_size(vt_, rows, columns);
  }

  // As a new terminal of the size: everything erased, every mode and
  // property as at the start, no answers or bells; the same emulator is
  // kept, so that a fuzz target need not allocate one for each input.
  void Reset(int rows, int columns) {
    Resize(rows, columns);
    // CAN ends any sequence a previous input left unfinished.
    Feed("\x18");
    vterm_screen_reset(screen_, 1);
    cursor_visible_ = true;
    cursor_blink_ = true;
    cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    alternate_screen_ = false;
    bells_ = 0;
    answers_.clear();
    damaged_.assign(damaged_.size(), 1);
  }

  // Whether the terminal has redrawn the cell (row and column from 1) since
  // ForgetDamage: written, erased, scrolled or resized over. A cell that was
  // not still shows what it showed then.
  bool Damaged(int row, int column) const {
    return damaged_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))] != 0;
  }
  bool RowDamaged(int row) const {
    const auto start = damaged_.begin() + (row - 1) * columns_;
    return std::find(start, start + columns_, 1) != start + columns_;
  }
  void ForgetDamage() { damaged_.assign(damaged_.size(), 0); }

  // Row and column from 1.
  EmulatedCell Cell(int row, int column) const {
    VTermScreenCell& cell = read_;
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    EmulatedCell out;
    out.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
    out.foreground = Index(cell.fg, true);
    out.background = Index(cell.bg, false);
    out.blink = cell.attrs.blink != 0;
    return out;
  }

  // The text of a row as UTF-8, trailing blanks removed.
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= columns_; ++column) AppendUtf8(Cell(row, column).glyph, text);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  int CursorRow() const { return CursorPosition().row + 1; }
  int CursorColumn() const { return CursorPosition().col + 1; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool cursor_blinks() const { return cursor_blink_; }
  bool alternate_screen() const { return alternate_screen_; }
  int bells() const { return bells_; }
  // What the emulated terminal answered (cursor position reports).
  std::string TakeAnswers() { return std::exchange(answers_, {}); }

  static void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes reach as far as U+FFFF; U+2550, for example, becomes E2 95 90.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

 private:
  static int Index(const VTermColor& colour, bool foreground) {
    // Asked first, because a default colour also carries an indexed or RGB type and could pass for
    // one that was set explicitly.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
      return -1;
    if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
    return -2;  // a colour the back end never sends
  }

  VTermPos CursorPosition() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return position;
  }

  static int OnProperty(VTermProp property, VTermValue* value, void* user) {
    auto* self = static_cast<EmulatedTerminal*>(user);
    switch (property) {
      case VTERM_PROP_CURSORVISIBLE:
        self->cursor_visible_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORBLINK:
        self->cursor_blink_ = value->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursor_shape_ = value->number;
        break;
      case VTERM_PROP_ALTSCREEN:
        self->alternate_screen_ = value->boolean != 0;
        break;
      default:
        break;
    }
    return 1;
  }
  static int OnDamage(VTermRect rect, void* user) {
    auto* self = static_cast<EmulatedTerminal*>(user);
    const int end_column = std::min(rect.end_col, self->columns_);
    if (rect.start_col >= end_column) return 1;
    for (int row = rect.start_row; row < std::min(rect.end_row, self->rows_); ++row) {
      std::fill_n(self->damaged_.begin() + row * self->columns_ + rect.start_col,
                  end_column - rect.start_col, 1);
    }
    return 1;
  }
  static int OnBell(void* user) {
    ++static_cast<EmulatedTerminal*>(user)->bells_;
    return 1;
  }
  static void OnOutput(const char* bytes, std::size_t length, void* user) {
    static_cast<EmulatedTerminal*>(user)->answers_.append(bytes, length);
  }

  // libvterm allocates its screen buffers anew at each resize, and expects
  // every block zeroed, as its own allocator gives them. Freed blocks
  // are kept and given out again for the same size: under the sanitizers
  // fresh memory costs a page fault a page, and resizing back and forth
  // would keep asking for it.
  struct Block {
    std::size_t size;
    void* memory;
  };
  static void* Allocate(std::size_t size, void* user) {
    auto& spare = static_cast<EmulatedTerminal*>(user)->spare_;
    for (auto block = spare.begin(); block != spare.end(); ++block) {
      if (block->size != size) continue;
      void* memory = block->memory;
      spare.erase(block);
      return std::memset(memory, 0, size);
    }
    // The size goes in front of the block, aligned as malloc aligns.
    auto* start = static_cast<std::max_align_t*>(std::malloc(sizeof(std::max_align_t) + size));
    if (start == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(start) = size;
    return std::memset(start + 1, 0, size);
  }
  static void Free(void* memory, void* user) {
    if (memory == nullptr) return;
    const std::size_t size =
        *reinterpret_cast<std::size_t*>(static_cast<std::max_align_t*>(memory) - 1);
    static_cast<EmulatedTerminal*>(user)->spare_.push_back({size, memory});
  }
  static inline VTermAllocatorFunctions allocator_{&Allocate, &Free};

  static std::size_t Area(int rows, int columns) {
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  }

  std::vector<Block> spare_;  // before vt_: libvterm frees into it
  int rows_, columns_;
  std::vector<unsigned char> damaged_;  // row by row, 1 where redrawn
  // Where Cell reads a cell: one for all reads, as they are many.
  mutable VTermScreenCell read_{};
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  bool cursor_blink_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool alternate_screen_ = false;
  int bells_ = 0;
  std::string answers_;
};

}  // namespace quorvantel::terminal::testing
