#pragma once
// The text the program shows for a number, and removal of leading blanks.

#include <string>
#include <string_view>

namespace quorvantel::numbers {

// 2 to 13 characters: a sign position (blank or "-"), then at most 7
// significant digits in plain or exponent notation, or 1.#INF, 1.#IND, 1.#NAN.
std::string NumberText(float value);

// The text without its leading blanks (code 32 only).
std::string TrimLeft(std::string_view text);

}  // namespace quorvantel::numbers
