#pragma once
// Texts: sequences of 8-bit character codes, 0 to 32,767 long, with value
// semantics. A std::string holds them; its bytes are the codes (code page 437),
// and a code 0 is an ordinary character like any other.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvantel::console {

using Text = std::string;

inline constexpr std::size_t kMaxTextLength = 32767;

// A copy with the codes of "a" to "z" turned into "A" to "Z"; every other
// code, 128 to 255 included, stays as it is.
Text UpperCase(std::string_view text);

// `count` copies of `code`. A negative count or a code outside 0 to 255 is
// an "Illegal function call", and so is a count past the longest text.
Text RepeatChar(int count, int code);

// The one-character text of `code` (code 0 gives a text holding 0, not the
// empty text). A code outside 0 to 255 is an "Illegal function call".
Text CharOf(int code);

// Number of characters, 0 to 32,767.
int Length(std::string_view text);

// Same length and the same codes in the same order; no case folding.
bool Equal(std::string_view first, std::string_view second);

// The first text followed by the second. A result longer than 32,767
// characters is an "Illegal function call".
Text Join(std::string_view first, std::string_view second);

// The code of character `index` (from 0) as 0 to 255, whatever the
// signedness of char.
inline int CodeAt(std::string_view text, std::size_t index) {
  return static_cast<unsigned char>(text[index]);
}

}  // namespace quorvantel::console
