/*
 * Passes terminal output through libvterm and keeps what a test wants to check. Feed runs the
 * parser, which updates the cell grid and, before it returns, calls back into the object: property
 * changes, bells and replies land in members, while cells and cursor position are read from
 * libvterm on demand. Replies pile up until TakeAnswers empties them. Rows and columns count from
 * 1 for callers and from 0 inside libvterm.
 */
#pragma once
// A terminal emulator that the project did not write (libvterm), for checking
// what the terminal back end's bytes really show: glyphs, colours, cursor.

#include <vterm.h>

#include <string>
#include <string_view>
#include <utility>

namespace quorvantel::terminal::testing {

struct EmulatedCell {
  char32_t glyph = U' ';
  int foreground = -1;  // palette index 0-15, -1 for the terminal's default
  int background = -1;
  bool blink = false;
};

class EmulatedTerminal {
 public:
  EmulatedTerminal(int rows, int columns) : rows_(rows), columns_(columns) {
    vt_ = vterm_new(rows, columns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &EmulatedTerminal::OnProperty;
    callbacks_.bell = &EmulatedTerminal::OnBell;
    // libvterm keeps these two pointers, not copies, so the callback table must be a member and
    // the object must stay where it was built, which is why copying is deleted. Registered before
    // the reset, so the cursor properties that the reset announces already reach OnProperty.
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    // Without a second buffer libvterm refuses the switch to the alternate screen, and
    // alternate_screen_ would stay false.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &EmulatedTerminal::OnOutput, this);
  }
  // Frees the screen and state layers as well; they belong to vt_.
  ~EmulatedTerminal() { vterm_free(vt_); }
  EmulatedTerminal(const EmulatedTerminal&) = delete;
  EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

  void Feed(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }

  void Resize(int rows, int columns) {
    rows_ = rows;
    // Row reads up to columns_, so it has to follow the new width.
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
  }

  // Row and column from 1.
  EmulatedCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    EmulatedCell out;
    // An erased cell holds 0 and counts as a blank, so Row can trim it like a space.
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
  static int OnBell(void* user) {
    ++static_cast<EmulatedTerminal*>(user)->bells_;
    return 1;
  }
  static void OnOutput(const char* bytes, std::size_t length, void* user) {
    static_cast<EmulatedTerminal*>(user)->answers_.append(bytes, length);
  }

  int rows_, columns_;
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
