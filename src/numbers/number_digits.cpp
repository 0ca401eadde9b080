// Exact leading decimal digits of a binary32 value without a general big
// integer: the value is m × 2^e with m below 2^24 and e from -149 to 104, so
// the first 17 or 18 digits, truncated, come from one 128-bit product or
// quotient (e ≥ 0) or from m × 10^s shifted right by -e in a 256-bit integer
// (e < 0). Truncation is enough: a remainder of at least one half at the
// 16th digit is exactly a 17th digit of 5 or more.

#include "numbers/number_digits.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace quorvantel::numbers {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kTenTo7 = 10'000'000;
constexpr std::uint64_t kTenTo8 = 100'000'000;
constexpr std::uint64_t kTenTo9 = 1'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t kTenTo16 = 10'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;

// Powers of ten up to 10^22, enough to divide the largest float (below 2^128,
// 39 digits) down to 17 digits.
constexpr int kLargestDivisorPower = 22;
constexpr std::array<Uint128, kLargestDivisorPower + 1> kTenPowers128 = [] {
  std::array<Uint128, kLargestDivisorPower + 1> powers{};
  Uint128 power = 1;
  for (auto& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// 10^s for s up to 61 (what the smallest subnormal, near 10^-45, needs to
// reach 17 digits) as four 64-bit limbs, least significant first.
constexpr int kLargestMultiplierPower = 61;
using Limbs = std::array<std::uint64_t, 4>;
constexpr std::array<Limbs, kLargestMultiplierPower + 1> kTenPowers256 = [] {
  std::array<Limbs, kLargestMultiplierPower + 1> powers{};
  Limbs power{1, 0, 0, 0};
  for (auto& entry : powers) {
    entry = power;
    Uint128 carry = 0;
    for (auto& limb : power) {
      const Uint128 product = Uint128{limb} * 10 + carry;
      limb = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
  }
  return powers;
}();

// floor(10^s × m / 2^shift), known to be below 2^64; shift from 1 to 149.
std::uint64_t ScaledDown(int s, std::uint32_t m, int shift) {
  const Limbs& power = kTenPowers256[static_cast<std::size_t>(s)];
  Limbs product{};
  Uint128 carry = 0;
  for (std::size_t i = 0; i < product.size(); ++i) {
    const Uint128 partial = Uint128{power[i]} * m + carry;
    product[i] = static_cast<std::uint64_t>(partial);
    carry = partial >> 64;
  }
  const auto word = static_cast<std::size_t>(shift / 64);
  const int bit = shift % 64;
  std::uint64_t result = product[word] >> bit;
  if (bit != 0 && word + 1 < product.size()) result |= product[word + 1] << (64 - bit);
  return result;
}

// The first 17 significant digits of the exact value, truncated, and the
// power of ten of the last of them.
struct LeadingDigits {
  std::uint64_t digits;  // 10^16 to 10^17 - 1
  int exponent;
};

LeadingDigits SeventeenDigitsOf(std::uint32_t magnitude_bits) {
  const std::uint32_t exponent_field = magnitude_bits >> 23;
  const std::uint32_t fraction = magnitude_bits & 0x007FFFFFu;
  const std::uint32_t m = exponent_field == 0 ? fraction : (fraction | 0x00800000u);
  const int e = exponent_field == 0 ? -149 : static_cast<int>(exponent_field) - 150;

  // |x| lies in [2^top, 2^(top+1)); k = floor(top × log10 2) is floor(log10 |x|)
  // or one less, so |x| × 10^(16-k) has 17 or 18 digits before its point.
  const int top = e + static_cast<int>(std::bit_width(m)) - 1;
  const int k = (top * 78913) >> 18;
  const int s = 16 - k;

  std::uint64_t scaled = 0;
  if (e >= 0) {
    const Uint128 whole = Uint128{m} << e;
    scaled = s >= 0
                 ? static_cast<std::uint64_t>(whole * kTenPowers128[static_cast<std::size_t>(s)])
                 : static_cast<std::uint64_t>(whole / kTenPowers128[static_cast<std::size_t>(-s)]);
  } else {
    scaled = ScaledDown(s, m, -e);  // |x| < 2^24 here, so s is at least 9
  }
  if (scaled >= kTenTo17) return {scaled / 10, 1 - s};
  return {scaled, -s};
}

int DigitCount(std::uint32_t digits) {
  int count = 1;
  while (digits >= 10) {
    digits /= 10;
    ++count;
  }
  return count;
}

// A whole number below 10^7 (every date field the program shows is one) has
// at most seven digits, which both roundings leave as they are: its digits
// are those of the integer itself.
bool SmallWholeNumber(std::uint32_t magnitude_bits, std::uint32_t& value) {
  const int power = static_cast<int>(magnitude_bits >> 23) - 127;
  if (power < 0 || power > 23) return false;
  const std::uint32_t significand = (magnitude_bits & 0x007FFFFFu) | 0x00800000u;
  const int fraction_bits = 23 - power;
  if ((significand & ((1u << fraction_bits) - 1)) != 0) return false;
  value = significand >> fraction_bits;
  return value < kTenTo7;
}

}  // namespace

DisplayDigits DisplayDigitsOf(std::uint32_t magnitude_bits) {
  if (std::uint32_t whole = 0; SmallWholeNumber(magnitude_bits, whole)) {
    int exponent = 0;
    while (whole % 10 == 0) {
      whole /= 10;
      ++exponent;
    }
    return {whole, DigitCount(whole), exponent};
  }

  const LeadingDigits leading = SeventeenDigitsOf(magnitude_bits);

  // To 16 digits, a half going up.
  std::uint64_t sixteen = leading.digits / 10 + (leading.digits % 10 >= 5 ? 1 : 0);
  int exponent = leading.exponent + 1;
  if (sixteen == kTenTo16) {
    sixteen = kTenTo15;
    ++exponent;
  }

  // To 7 digits by the 8th alone; carrying through seven nines gives 10^7.
  auto seven = static_cast<std::uint32_t>(sixteen / kTenTo9);
  exponent += 9;
  if (sixteen / kTenTo8 % 10 >= 5) {
    ++seven;
    if (seven == kTenTo7) {
      seven /= 10;
      ++exponent;
    }
  }

  while (seven % 10 == 0) {
    seven /= 10;
    ++exponent;
  }
  return {seven, DigitCount(seven), exponent};
}

}  // namespace quorvantel::numbers
