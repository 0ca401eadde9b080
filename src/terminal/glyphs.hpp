#pragma once
// How the code page 437 character set of the text screen is shown on a
// terminal, and how characters typed on a terminal are turned back into
// code page 437 codes.

#include <cstdint>
#include <string_view>

namespace quorvantel::terminal {

// The Unicode character of the glyph that the PC shows for a code: the
// pictures of codes 1 to 31 and 127 included. Codes 0 and 255 show as blanks
// (U+0020), since the PC draws them as empty cells.
char32_t GlyphCodePoint(std::uint8_t code);

// The UTF-8 bytes of GlyphCodePoint(code) (1 to 3 bytes).
std::string_view Utf8Glyph(std::uint8_t code);

// A printable ASCII character that looks like the glyph, for terminals whose
// character set is not UTF-8: box lines become + - |, shades and blocks #,
// accented letters their base letter.
char AsciiGlyph(std::uint8_t code);

// The code page 437 code whose glyph is the Unicode character, or 0 when the
// character set has none. Printable ASCII maps to itself; the blank-looking
// codes 0 and 255 are never returned for U+0020 or U+00A0 (U+00A0 gives 255).
std::uint8_t Cp437FromCodePoint(char32_t code_point);

}  // namespace quorvantel::terminal
