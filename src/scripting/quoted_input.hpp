#pragma once
// Input quoted in a message of the scripting forms. A line or an argument can
// hold anything, and a message goes to a terminal more often than not, so
// the quote shows every byte that could act on the terminal, or that is not
// text, as a visible escape, and a long input only by its beginning.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvantel::scripting {

// At most this many bytes of the input are quoted.
inline constexpr std::size_t kQuotedInputBytes = 64;

// Appends `text` to `into` between double quotes:
// - printable ASCII as it is, except `\` written `\\` and `"` written `\"`;
// - well-formed UTF-8 characters as they are, except the C1 controls
//   (U+0080 to U+009F), the line and paragraph separators (U+2028, U+2029)
//   and the format characters (formats/format_characters.hpp: the
//   zero-width ones, the bidirectional controls, the byte-order mark, the
//   soft hyphen, the tag characters...), whose bytes are escaped;
// - every other byte (the controls 0 to 31 with tab and NUL, DEL, and bytes
//   that are not part of well-formed UTF-8) as `\x` and two lowercase hex
//   digits, for example `\x1b`.
// A text longer than kQuotedInputBytes is cut after the last whole character
// that fits in that many bytes, and "..." follows the closing quote.
void AppendQuotedInput(std::string& into, std::string_view text);

std::string QuotedInput(std::string_view text);

}  // namespace quorvantel::scripting
