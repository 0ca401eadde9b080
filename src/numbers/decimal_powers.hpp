#pragma once
// Powers of ten in the wide (x87 extended) format, used to scale a typed
// mantissa: kWidePowersOfTen[n] is the extended value nearest to ten to the n
// (exact up to n = 27), made at compile time from the exact integer 5^n, the
// same bits on every platform and in either wide type.

#include <array>

#include "wide/powers_of_ten.hpp"
#include "wide/wide.hpp"

namespace quorvantel::numbers {

using Wide = wide::Wide;

// Beyond 10^330 a mantissa of at most 18 digits is either an overflow (when
// multiplied) or far below the binary32 range (when divided).
inline constexpr int kLargestTabulatedPower = 330;

inline constexpr std::array<Wide, kLargestTabulatedPower + 1> kWidePowersOfTen =
    wide::WidePowersOfTen<Wide, kLargestTabulatedPower>();

}  // namespace quorvantel::numbers
