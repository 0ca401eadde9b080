#pragma once
// The significant digits the program shows for a finite, non-zero Real.

#include <cstdint>

namespace quorvantel::numbers {

// |x| shown as `digits` × 10^`exponent`: `count` digits (1 to 7), the last
// one not zero, so `exponent` is the power of ten of the last digit.
struct DisplayDigits {
  std::uint32_t digits = 0;
  int count = 0;
  int exponent = 0;
};

// The exact value of the float with the given magnitude bits (sign bit clear,
// neither zero nor infinity nor NaN), rounded to 16 significant digits with a
// half going up, then to 7 by the 8th digit alone.
DisplayDigits DisplayDigitsOf(std::uint32_t magnitude_bits);

}  // namespace quorvantel::numbers
