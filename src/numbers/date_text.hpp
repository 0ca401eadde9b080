#pragma once
// The text of a date as the form shows it: three numbers joined by "/".

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvantel::numbers {

// Each number is written as the program writes numbers, without its leading
// blank. A first field of one character gets `pad` in front ("␣" for Miladi
// dates, "0" for Hegira dates); a second field of one character gets "0"; the
// third field is never padded. Only the length is tested, so "-3" or "1.5"
// stay as they are.
std::string DateText(float first, float second, float third, std::string_view pad);

// The longest text DateText makes with a pad of one character.
inline constexpr std::size_t kLongestDateText = 41;

// DateText's text with a pad of one character, written to `out`, which has
// room for kLongestDateText characters; returns its length.
std::size_t PutDateText(char* out, float first, float second, float third, char pad);

// The same text made by the general number text for every field: what
// DateText's own path for whole fields is held to, and measured against.
std::string GeneralDateText(float first, float second, float third, std::string_view pad);

inline constexpr std::string_view kMiladiPad = " ";
inline constexpr std::string_view kHegiraPad = "0";

}  // namespace quorvantel::numbers
