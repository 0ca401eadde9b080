#pragma once
// Reading UTF-8 in texts that go to a terminal or into JSON: where a
// well-formed character starts, and which characters are text but act on a
// terminal, are not seen, or reorder or break the line around them. The
// scripting form's quoting of input in messages and the JSON format escape
// the same ones.

#include <cstddef>
#include <string_view>

#include "formats/format_characters.hpp"

namespace quorvantel::formats {

// The length of the well-formed UTF-8 sequence at the start of `text` (1 for
// an ASCII byte; no overlong form, no surrogate, nothing above U+10FFFF),
// with its code point in `code`; 0 when there is none.
inline std::size_t Utf8SequenceAt(std::string_view text, char32_t& code) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned lead = byte(0);
  std::size_t length;
  code = lead;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t index = 1; index < length; ++index) {
    if ((byte(index) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(index) & 0x3Fu);
  }
  if (length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return length;
}

// The C1 controls (U+0080 to U+009F), the line and paragraph separators and
// the format characters (format_characters.hpp: among them the zero-width
// ones, the bidirectional controls and the byte-order mark): text, but a
// terminal takes the first as controls, and the others break the line, are
// not seen, or reorder the line around them.
inline bool DisturbsTheLine(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         IsFormatCharacter(code);
}

// The number of characters of a UTF-8 text: of the bytes that do not
// continue a sequence. Each character of the name sets takes one column.
inline std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
  return count;
}

}  // namespace quorvantel::formats
