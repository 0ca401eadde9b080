#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/pc_keys.hpp"
#include "terminal/glyphs.hpp"

namespace quorvantel::terminal {

namespace {

namespace pc = console::pc_keys;

constexpr char kEsc = '\x1b';
constexpr std::uint8_t kNone = 0;  // no PC scan code for this combination

// PC scan codes of the cursor and editing keys: plain, and with Ctrl (the PC
// keyboard has Ctrl forms only for some of them).
struct NavigationKey {
  std::uint8_t plain;
  std::uint8_t ctrl;
};
constexpr NavigationKey kUp{pc::kUp, kNone}, kDown{pc::kDown, kNone},
    kRight{pc::kRight, pc::kCtrlRight}, kLeft{pc::kLeft, pc::kCtrlLeft},
    kHome{pc::kHome, pc::kCtrlHome}, kEnd{pc::kEnd, pc::kCtrlEnd}, kPgUp{pc::kPgUp, pc::kCtrlPgUp},
    kPgDn{pc::kPgDn, pc::kCtrlPgDn}, kIns{pc::kIns, kNone}, kDel{pc::kDel, kNone};

// PC scan codes of a function key: plain, Shift, Ctrl, Alt.
using FunctionKey = pc::FunctionKeyCodes;
constexpr FunctionKey FKey(int n) { return pc::FunctionKey(n); }

// xterm's modifier parameter m encodes the held keys as m - 1: bit 0 Shift,
// bit 1 Alt, bit 2 Ctrl (bit 3, Meta, is read as Alt).
constexpr bool HasShift(int m) { return ((m - 1) & 1) != 0; }
constexpr bool HasAlt(int m) { return ((m - 1) & 10) != 0; }
constexpr bool HasCtrl(int m) { return ((m - 1) & 4) != 0; }

// The PC reading of a modified cursor key: Shift is ignored (the PC reports
// the plain key), Ctrl gives the Ctrl form, Alt has no code the program sees.
std::uint8_t NavigationScan(NavigationKey key, int m) {
  if (HasAlt(m)) return kNone;
  if (HasCtrl(m)) return key.ctrl;
  return key.plain;
}

// As the PC keyboard sees it, Alt wins over Ctrl and Ctrl over Shift.
std::uint8_t FunctionScan(FunctionKey key, int m) {
  if (HasAlt(m)) return key.alt;
  if (HasCtrl(m)) return key.ctrl;
  if (HasShift(m)) return key.shift;
  return key.plain;
}

std::string Csi(std::string_view body) { return std::string{kEsc, '['}.append(body); }
std::string Ss3(std::string_view body) { return std::string{kEsc, 'O'}.append(body); }

void Add(std::vector<KeySequence>& table, std::string bytes, std::uint8_t scan) {
  if (scan != kNone) table.emplace_back(std::move(bytes), KeyEvent::Extended(scan));
}

std::vector<KeySequence> BuildBuiltinTable() {
  std::vector<KeySequence> table;

  // Cursor keys by final letter: CSI x and SS3 x (normal and application
  // cursor mode), and xterm's CSI 1 ; m x with modifiers.
  const std::array<std::pair<char, NavigationKey>, 6> letters{
      {{'A', kUp}, {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd}}};
  for (const auto& [letter, key] : letters) {
    Add(table, Csi(std::string(1, letter)), key.plain);
    Add(table, Ss3(std::string(1, letter)), key.plain);
    for (int m = 2; m <= 16; ++m) {
      Add(table, Csi("1;" + std::to_string(m) + letter), NavigationScan(key, m));
    }
  }
  // rxvt: Shift with an arrow is CSI a-d, Ctrl with an arrow SS3 a-d.
  const std::array<std::pair<char, NavigationKey>, 4> rxvt_arrows{
      {{'a', kUp}, {'b', kDown}, {'c', kRight}, {'d', kLeft}}};
  for (const auto& [letter, key] : rxvt_arrows) {
    Add(table, Csi(std::string(1, letter)), key.plain);
    Add(table, Ss3(std::string(1, letter)), key.ctrl);
  }

  // F1 to F4: SS3 P-S, and CSI 1 ; m P-S with modifiers.
  for (int n = 1; n <= 4; ++n) {
    const char letter = static_cast<char>('P' + n - 1);
    Add(table, Ss3(std::string(1, letter)), FKey(n).plain);
    for (int m = 2; m <= 16; ++m) {
      Add(table, Csi("1;" + std::to_string(m) + letter), FunctionScan(FKey(n), m));
    }
  }
  // The Linux console's F1 to F5: CSI [ A-E.
  for (int n = 1; n <= 5; ++n) {
    Add(table, Csi(std::string{'[', static_cast<char>('A' + n - 1)}), FKey(n).plain);
  }

  // CSI n ~ keys (VT220, xterm, rxvt, Linux console). Modifiers come as
  // CSI n ; m ~ (xterm) or as rxvt's last byte: $ Shift, ^ Ctrl, @ Ctrl-Shift.
  struct TildeKey {
    int number;
    bool function;
    NavigationKey navigation;
    int fkey;
  };
  const std::array<TildeKey, 20> tilde_keys{{
      {1, false, kHome, 0}, {2, false, kIns, 0},  {3, false, kDel, 0},  {4, false, kEnd, 0},
      {5, false, kPgUp, 0}, {6, false, kPgDn, 0}, {7, false, kHome, 0}, {8, false, kEnd, 0},
      {11, true, {}, 1},    {12, true, {}, 2},    {13, true, {}, 3},    {14, true, {}, 4},
      {15, true, {}, 5},    {17, true, {}, 6},    {18, true, {}, 7},    {19, true, {}, 8},
      {20, true, {}, 9},    {21, true, {}, 10},   {23, true, {}, 11},   {24, true, {}, 12},
  }};
  auto scan_of = [](const TildeKey& key, int m) {
    return key.function ? FunctionScan(FKey(key.fkey), m) : NavigationScan(key.navigation, m);
  };
  for (const TildeKey& key : tilde_keys) {
    const std::string number = std::to_string(key.number);
    Add(table, Csi(number + "~"), scan_of(key, 1));
    for (int m = 2; m <= 16; ++m) {
      Add(table, Csi(number + ";" + std::to_string(m) + "~"), scan_of(key, m));
    }
    Add(table, Csi(number + "$"), scan_of(key, 2));
    Add(table, Csi(number + "^"), scan_of(key, 5));
    Add(table, Csi(number + "@"), scan_of(key, 6));
  }
  // VT220's F13 to F20, which the Linux console and rxvt send for Shift with
  // F3 to F10 (their Shift-F1 and Shift-F2 are F11 and F12).
  const std::array<int, 8> shifted{25, 26, 28, 29, 31, 32, 33, 34};
  for (std::size_t i = 0; i < shifted.size(); ++i) {
    Add(table, Csi(std::to_string(shifted[i]) + "~"), FKey(static_cast<int>(i) + 3).shift);
  }

  Add(table, Csi("Z"), pc::kShiftTab);

  std::sort(table.begin(), table.end(),
            [](const KeySequence& a, const KeySequence& b) { return a.first < b.first; });
  return table;
}

DecodedKey Key(KeyEvent key, std::size_t length) { return {DecodedKey::Status::kKey, length, key}; }
DecodedKey Swallow(std::size_t length) { return {DecodedKey::Status::kSwallowed, length, {}}; }
DecodedKey NeedMore() { return {DecodedKey::Status::kNeedMore, 0, {}}; }

DecodedKey CharacterFromCodePoint(char32_t code_point, std::size_t length) {
  const std::uint8_t code = Cp437FromCodePoint(code_point);
  if (code == 0 || code == pc::kNeverDelivered) return Swallow(length);
  return Key(KeyEvent::Character(code), length);
}

}  // namespace

const std::vector<KeySequence>& KeyDecoder::BuiltinSequences() {
  static const std::vector<KeySequence> table = BuildBuiltinTable();
  return table;
}

KeyDecoder::KeyDecoder(bool utf8, const std::vector<KeySequence>& extra) : utf8_(utf8) {
  for (const KeySequence& entry : extra) {
    if (entry.first.size() < 2 || entry.first[0] != kEsc || entry.first.size() > kMaxKeySequence) {
      continue;  // only escape sequences can be added; single bytes are fixed
    }
    extra_.push_back(entry);
  }
}

// The table is made when the first escape sequence comes, not with the
// decoder: building the built-in table and merging the extra entries into
// it takes a good part of the time the program needs to show its first
// frame, which does not wait for a key.
const std::vector<KeySequence>& KeyDecoder::Table() const {
  if (!table_made_) {
    table_ = BuiltinSequences();
    for (const KeySequence& entry : extra_) {
      auto at = std::lower_bound(
          table_.begin(), table_.end(), entry,
          [](const KeySequence& a, const KeySequence& b) { return a.first < b.first; });
      if (at == table_.end() || at->first != entry.first) table_.insert(at, entry);
    }
    table_made_ = true;
  }
  return table_;
}

DecodedKey KeyDecoder::Decode(std::string_view bytes, bool no_more_coming) const {
  const auto first = static_cast<std::uint8_t>(bytes.front());
  if (first == static_cast<std::uint8_t>(kEsc)) return DecodeEscape(bytes, no_more_coming);
  if (first == 0) return Key(KeyEvent::Extended(pc::kCtrl2), 1);  // Ctrl-2 (Ctrl-@) sends NUL
  if (first == 0x7F)
    return Key(KeyEvent::Character(pc::kBackspace), 1);  // DEL is the Backspace key
  if (first < 0x80) return Key(KeyEvent::Character(first), 1);
  if (!utf8_) return CharacterFromCodePoint(first, 1);  // ISO 8859-1
  return DecodeMultibyte(bytes, no_more_coming);
}

DecodedKey KeyDecoder::DecodeEscape(std::string_view bytes, bool no_more_coming) const {
  // Whole table entries first; the longest one that begins the bytes wins.
  const KeySequence* match = nullptr;
  bool longer_possible = false;
  const std::vector<KeySequence>& table = Table();
  auto from =
      std::lower_bound(table.begin(), table.end(), bytes.substr(0, 2),
                       [](const KeySequence& a, std::string_view b) { return a.first < b; });
  for (auto it = from; it != table.end() && it->first.compare(0, 2, bytes.substr(0, 2)) == 0;
       ++it) {
    const std::string& sequence = it->first;
    if (bytes.starts_with(sequence)) {
      if (match == nullptr || sequence.size() > match->first.size()) match = &*it;
    } else if (std::string_view(sequence).starts_with(bytes)) {
      longer_possible = true;
    }
  }
  if (match != nullptr) return Key(match->second, match->first.size());
  if (longer_possible && !no_more_coming) return NeedMore();

  const std::size_t n = bytes.size();
  if (n == 1) return no_more_coming ? Key(KeyEvent::Character(pc::kEsc), 1) : NeedMore();

  const auto second = static_cast<std::uint8_t>(bytes[1]);
  if (second == '[' || second == 'O') {
    // An unknown CSI or SS3 sequence: parameter and intermediate bytes, then
    // one final byte. The Linux console's CSI [ x takes one more byte, unless
    // that is a control byte, ESC, DEL or a non-ASCII byte, which is a key of
    // its own.
    std::size_t i = 2;
    if (second == '[' && n > 2 && bytes[2] == '[') {
      if (n > 3) {
        const auto letter = static_cast<std::uint8_t>(bytes[3]);
        return Swallow(letter >= 0x20 && letter <= 0x7E ? 4 : 3);
      }
      return no_more_coming ? Swallow(n) : NeedMore();
    }
    while (i < n && static_cast<std::uint8_t>(bytes[i]) >= 0x20 &&
           static_cast<std::uint8_t>(bytes[i]) <= 0x3F) {
      ++i;
    }
    if (i < n) {
      const auto last = static_cast<std::uint8_t>(bytes[i]);
      // A control byte or ESC cuts the sequence short: it is a key of its own.
      return Swallow(last >= 0x40 && last <= 0x7E ? i + 1 : i);
    }
    if (n >= kMaxKeySequence || no_more_coming) return Swallow(n);
    return NeedMore();
  }
  if (second == ']') {
    // An operating system command string (a terminal's answer, never a
    // key): up to BEL or ESC \.
    for (std::size_t i = 2; i < n; ++i) {
      if (bytes[i] == '\a') return Swallow(i + 1);
      if (bytes[i] == kEsc && i + 1 < n) return Swallow(bytes[i + 1] == '\\' ? i + 2 : i);
    }
    if (n >= kMaxKeySequence || no_more_coming) return Swallow(n);
    return NeedMore();
  }
  // ESC ESC, or ESC and a control byte: the Esc key, then the next byte on
  // its own; so is ESC before a non-ASCII character.
  if (second == 0x1B || second < 0x20 || second >= 0x7F)
    return Key(KeyEvent::Character(pc::kEsc), 1);
  const std::uint8_t alt = pc::AltKey(static_cast<char>(second));
  if (alt != kNone) return Key(KeyEvent::Extended(alt), 2);
  return Swallow(2);  // Alt with a key the PC keyboard reports nothing for
}

DecodedKey KeyDecoder::DecodeMultibyte(std::string_view bytes, bool no_more_coming) const {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t need = 0;
  char32_t code_point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    code_point = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    code_point = lead & 0x07u;
  } else {
    return Swallow(1);  // a stray continuation byte or an invalid lead byte
  }
  for (std::size_t i = 1; i < need; ++i) {
    if (i >= bytes.size()) return no_more_coming ? Swallow(bytes.size()) : NeedMore();
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return Swallow(i);
    code_point = (code_point << 6) | (next & 0x3Fu);
  }
  return CharacterFromCodePoint(code_point, need);
}

OverlongSequence UnfinishedOverlong(std::string_view bytes, const DecodedKey& decoded) {
  if (decoded.status != DecodedKey::Status::kSwallowed || decoded.length < kMaxKeySequence ||
      bytes.size() < decoded.length || bytes[0] != kEsc) {
    return OverlongSequence::kNone;
  }
  const auto last = static_cast<std::uint8_t>(bytes[decoded.length - 1]);
  if (bytes[1] == '[' || bytes[1] == 'O') {
    // Cut off among its parameter and intermediate bytes.
    return last >= 0x20 && last <= 0x3F ? OverlongSequence::kControl : OverlongSequence::kNone;
  }
  if (bytes[1] == ']') {
    return last == '\a' ? OverlongSequence::kNone : OverlongSequence::kSystemCommand;
  }
  return OverlongSequence::kNone;
}

OverlongRest RestOfOverlong(OverlongSequence sequence, std::string_view bytes) {
  OverlongRest rest;
  if (sequence == OverlongSequence::kControl) {
    while (rest.length < bytes.size()) {
      const auto byte = static_cast<std::uint8_t>(bytes[rest.length]);
      if (byte >= 0x20 && byte <= 0x3F) {
        ++rest.length;
        continue;
      }
      rest.ended = true;
      if (byte >= 0x40 && byte <= 0x7E) ++rest.length;  // its final byte
      break;  // anything else is not part of it: a key of its own
    }
  } else if (sequence == OverlongSequence::kSystemCommand) {
    while (rest.length < bytes.size()) {
      const char byte = bytes[rest.length];
      if (byte == '\a') {
        ++rest.length;
        rest.ended = true;
        break;
      }
      if (byte == kEsc) {
        rest.ended = true;
        if (rest.length + 1 < bytes.size() && bytes[rest.length + 1] == '\\') rest.length += 2;
        break;
      }
      ++rest.length;
    }
  } else {
    rest.ended = true;
  }
  return rest;
}

}  // namespace quorvantel::terminal
