#pragma once
// The lunation estimate of the search (LunationIndexNear) for a whole-numbered
// date of the years −21067 to 24866 in integer arithmetic, bit for bit. The
// lunation table's generator runs it for every such date, to check that no
// estimate lies below the latest lunation before the day (hegira.cpp).
//
// For such a date the estimate is ⌊k0 + 0.5⌋ in binary32, where k0 is the
// binary32 store of ((H + d ÷ 365) × c) formed in the wide format, H the
// historical year less 1900, d the whole days into the year (0 to 367) and
// c = 12.3685f = 12969312 ÷ 2^20. The exact value of that product is
//
//   v = N ÷ (365 × 2^20), N = (365 H + d) × 12969312,
//
// and the wide computation rounds three times (d ÷ 365, the sum, the
// product), each by at most 2^-64 of its result. The sum is at least 1/365
// in magnitude where it is not zero, so the rounding of d ÷ 365 moves it by
// less than 365 × 2^-65 of itself, and the product lies within 2^-55 of v,
// relatively. The store rounds v to 24 bits at ties (odd multiples of half
// its last place); v is a multiple of 1 ÷ (365 × 2^20), so where it is not
// a tie itself it lies at least 1 ÷ (365 × 2^20) from one when |v| ≥ 16 (at
// most 2^-48 of v below 2^19, the largest estimate of the range) and at
// least 2^-34 of itself when |v| < 16: far beyond the wide roundings, and
// the store gives v rounded to 24 bits. Where v is a tie, 365 divides N,
// and as 12969312 is prime to 365, d is 0 or 365: then d ÷ 365, the sum and
// the product are exact, and the store rounds the tie itself, to even.
//
// v rounded to 24 bits is found without dividing in floating point: with
// t = |N| × 2^9 ÷ 365, the whole number X = 2⌊t⌋ + (1 if t is not whole)
// lies strictly between 2⌊t⌋ and 2⌊t⌋ + 2 just as 2t does (or equals it).
// |N| is at least 12969312 where it is not zero, so t ≥ 2^24 and the last
// place of 24 bits of 2t is at least 4: its ties are even whole numbers,
// none of which lies strictly between 2⌊t⌋ and 2⌊t⌋ + 2, so X and 2t round
// alike, and the conversion of X to binary32 rounds it once, to nearest
// with ties to even. Scaled by 2^-30 (exact), that is |v| rounded. |N| × 2^10
// stays below 2^57.
//
// The tests compare this with LunationIndexNear for every day 0 to 367 of
// every year of the range.

#include <bit>
#include <cstdint>

#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine {

namespace detail {
// 12.3685f × 2^20, the lunations per year of the estimate as a whole number.
inline constexpr std::int64_t kScaledLunationsPerYear = 12969312;
static_assert(static_cast<float>(kScaledLunationsPerYear) / 1048576.0f == 12.3685f);
}  // namespace detail

// k0 + 0.5 as binary32 for the date `days` (0 to 367) whole days into the
// year `year` of the range: the estimate is its floor.
inline Real WholeLunationEstimatePlusHalf(int days, int year) {
  const int historical_year = year < 0 ? year + 1 : year;
  const std::int64_t scaled =
      (std::int64_t{365} * (historical_year - 1900) + days) * detail::kScaledLunationsPerYear;
  const std::uint64_t magnitude =
      static_cast<std::uint64_t>(scaled < 0 ? -scaled : scaled) << 9;
  const std::uint64_t whole = magnitude / 365;
  const std::uint64_t doubled = 2 * whole + (magnitude % 365 != 0 ? 1 : 0);
  // 2^-30 as binary32.
  const Real k0 = static_cast<Real>(static_cast<std::int64_t>(doubled)) *
                  std::bit_cast<Real>(std::uint32_t{(127 - 30) << 23});
  return (scaled < 0 ? -k0 : k0) + 0.5f;
}

// LunationIndexNear for the same date.
inline int WholeLunationIndexNear(int days, int year) {
  const Real rounded = WholeLunationEstimatePlusHalf(days, year);
  const int index = static_cast<int>(rounded);
  return static_cast<Real>(index) > rounded ? index - 1 : index;
}

}  // namespace quorvantel::engine
