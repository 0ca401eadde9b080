#pragma once
// The key codes of the PC keyboard, as the program sees them: the character
// codes of the control keys, and the scan codes by which the extended keys
// (cursor and editing keys, function keys, Alt with a letter or a digit)
// are reported. The terminal back end's key decoder produces them, the
// terminfo key strings are filed under them, the line editor acts on them,
// and the answer prompt echoes an extended key as code 0 followed by its
// scan code, so the numbers themselves show on the screen.

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvantel::console::pc_keys {

// --- character codes (Ctrl with a letter gives the letter's place in the alphabet) ---
inline constexpr std::uint8_t kCtrlB = 2;
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kCtrlE = 5;
inline constexpr std::uint8_t kCtrlF = 6;
inline constexpr std::uint8_t kCtrlG = 7;
inline constexpr std::uint8_t kBackspace = 8;  // Ctrl-H
inline constexpr std::uint8_t kTab = 9;        // Ctrl-I
inline constexpr std::uint8_t kCtrlJ = 10;     // line feed
inline constexpr std::uint8_t kCtrlK = 11;
inline constexpr std::uint8_t kCtrlL = 12;
inline constexpr std::uint8_t kEnter = 13;  // Ctrl-M
inline constexpr std::uint8_t kCtrlN = 14;
inline constexpr std::uint8_t kCtrlR = 18;
inline constexpr std::uint8_t kCtrlT = 20;
inline constexpr std::uint8_t kCtrlU = 21;
inline constexpr std::uint8_t kEsc = 27;            // Ctrl-[
inline constexpr std::uint8_t kCtrlBackslash = 28;  // Ctrl-\ (backslash)
inline constexpr std::uint8_t kCtrlBracket = 29;    // Ctrl-]

// A character code the keyboard never delivers (nor 0: Ctrl-2 comes as a
// scan code).
inline constexpr std::uint8_t kNeverDelivered = 253;

// --- scan codes of extended keys ---
inline constexpr std::uint8_t kCtrl2 = 3;  // Ctrl-2 (Ctrl-@)
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltQ = 16;  // first of Alt with the top letter row
inline constexpr std::uint8_t kAltA = 30;  // first of Alt with the middle letter row
inline constexpr std::uint8_t kAltZ = 44;  // first of Alt with the bottom letter row
inline constexpr std::uint8_t kF1 = 59;    // F1 to F10: 59 to 68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift-F1 to Shift-F10: 84 to 93
inline constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl-F1 to Ctrl-F10: 94 to 103
inline constexpr std::uint8_t kAltF1 = 104;   // Alt-F1 to Alt-F10: 104 to 113
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPgDn = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kAlt1 = 120;  // first of Alt with the digit row, minus and equals
inline constexpr std::uint8_t kCtrlPgUp = 132;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kShiftF11 = 135;  // and Shift-F12 136
inline constexpr std::uint8_t kCtrlF11 = 137;   // and Ctrl-F12 138
inline constexpr std::uint8_t kAltF11 = 139;    // and Alt-F12 140

// The scan codes of function key n (1 to 12): plain, with Shift, Ctrl, Alt.
struct FunctionKeyCodes {
  std::uint8_t plain, shift, ctrl, alt;
};
constexpr FunctionKeyCodes FunctionKey(int n) {
  const bool upper = n >= 11;  // F11 and F12 came later and have codes of their own
  const int offset = upper ? n - 11 : n - 1;
  auto code = [offset](std::uint8_t first) { return static_cast<std::uint8_t>(first + offset); };
  if (upper) return {code(kF11), code(kShiftF11), code(kCtrlF11), code(kAltF11)};
  return {code(kF1), code(kShiftF1), code(kCtrlF1), code(kAltF1)};
}

// Alt with a letter, a digit, minus or equals: each row of the keyboard has
// consecutive scan codes, in the order of its keys.
struct AltRow {
  std::uint8_t first;
  std::string_view keys;
};
inline constexpr std::array<AltRow, 4> kAltRows{{
    {kAltQ, "qwertyuiop"},
    {kAltA, "asdfghjkl"},
    {kAltZ, "zxcvbnm"},
    {kAlt1, "1234567890-="},
}};

// The scan code of Alt with the key that types `c` (either case), or 0 when
// the keyboard has none.
constexpr std::uint8_t AltKey(char c) {
  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const AltRow& row : kAltRows) {
    if (const auto i = row.keys.find(c); i != std::string_view::npos) {
      return static_cast<std::uint8_t>(row.first + i);
    }
  }
  return 0;
}

}  // namespace quorvantel::console::pc_keys
