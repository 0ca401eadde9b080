#pragma once
// The format characters (Unicode general category Cf, Unicode 15.0):
// characters with no glyph of their own that join, separate, reorder or tag
// the text around them, such as the soft hyphen, the zero-width space and
// joiners, the word joiner, the bidirectional controls, the byte-order mark
// and the tag characters. Shown as they are, an input holding one looks like
// another input; the texts that quote input escape them.

#include <array>
#include <cstddef>

namespace quorvantel::formats {

struct CodeRange {
  char32_t first;
  char32_t last;
};

// Every code point of category Cf, as ascending ranges.
inline constexpr std::array<CodeRange, 21> kFormatCharacters{{
    {0x00AD, 0x00AD},    // soft hyphen
    {0x0600, 0x0605},    // Arabic number signs
    {0x061C, 0x061C},    // Arabic letter mark
    {0x06DD, 0x06DD},    // Arabic end of ayah
    {0x070F, 0x070F},    // Syriac abbreviation mark
    {0x0890, 0x0891},    // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},    // Arabic disputed end of ayah
    {0x180E, 0x180E},    // Mongolian vowel separator
    {0x200B, 0x200F},    // zero-width space, non-joiner, joiner; direction marks
    {0x202A, 0x202E},    // bidirectional embeddings and overrides
    {0x2060, 0x2064},    // word joiner, invisible operators
    {0x2066, 0x206F},    // bidirectional isolates, deprecated format characters
    {0xFEFF, 0xFEFF},    // byte-order mark (zero-width no-break space)
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x110BD, 0x110BD},  // Kaithi number sign
    {0x110CD, 0x110CD},  // Kaithi number sign above
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical symbol beams, ties, slurs and phrases
    {0xE0001, 0xE0001},  // language tag
    {0xE0020, 0xE007F},  // tag characters
}};

inline constexpr bool IsFormatCharacter(char32_t code) {
  if (code < kFormatCharacters.front().first) return false;
  for (const CodeRange& range : kFormatCharacters) {
    if (code < range.first) return false;
    if (code <= range.last) return true;
  }
  return false;
}

}  // namespace quorvantel::formats
