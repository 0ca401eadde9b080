#pragma once
// Powers of ten in the wide format, each the value nearest to ten to the n
// (exact up to n = 27), computed at compile time from the exact integer 5^n:
// 10^n is 5^n × 2^n, rounded once to the 64-bit significand. This gives the
// same bits as the compiler's rounding of the decimal literal 1eNL on x87
// builds, and the same table where there is no such literal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wide/wide.hpp"

namespace quorvantel::wide {

template <typename W, int kLargest>
constexpr std::array<W, kLargest + 1> WidePowersOfTen() {
  static_assert(kLargest >= 0 && kLargest <= 4932);
  // 5^n has fewer than 2.33 n bits.
  constexpr std::size_t kWords = static_cast<std::size_t>(kLargest) * 233 / 100 / 64 + 2;
  std::array<std::uint64_t, kWords> five_to_n{1};
  std::array<W, kLargest + 1> powers{};
  for (int n = 0; n <= kLargest; ++n) {
    const SoftExtended power =
        SoftExtended::FromWords(std::span<const std::uint64_t>(five_to_n), n);
    if constexpr (std::is_same_v<W, SoftExtended>) {
      powers[static_cast<std::size_t>(n)] = power;
    } else {
      powers[static_cast<std::size_t>(n)] =
          WideFromBits<W>(power.sign_exponent(), power.significand());
    }
    detail::Uint128 carry = 0;
    for (std::uint64_t& word : five_to_n) {
      const detail::Uint128 product = detail::Uint128{word} * 5 + carry;
      word = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
  }
  return powers;
}

}  // namespace quorvantel::wide
