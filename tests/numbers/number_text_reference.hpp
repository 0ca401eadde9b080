#pragma once
// The exact decimal text of a float, with a plain big integer: the slow
// reference the number texts are held to.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text.hpp"

namespace quorvantel::numbers::testing {

inline float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

// Reference: the exact decimal value of a float written out in full with a
// plain big integer, then rounded and laid out with string operations.

// A non-negative big integer in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(std::uint32_t value) {
    limbs_.push_back(value % kBase);
    if (value >= kBase) limbs_.push_back(value / kBase);
  }
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  std::string Digits() const {
    std::string text = std::to_string(limbs_.back());
    for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
      const std::string part = std::to_string(*limb);
      text += std::string(9 - part.size(), '0') + part;
    }
    return text;
  }

 private:
  static constexpr std::uint32_t kBase = 1'000'000'000;
  std::vector<std::uint32_t> limbs_;
};

// Adds one to the decimal digit string in place; returns false when it was
// all nines (it then holds all zeros).
inline bool Increment(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return true;
    }
    *digit = '0';
  }
  return false;
}

// Rounds `digits` (the value is digits × 10^power) to `keep` digits; a
// remainder of at least one half (the dropped digits compared with "5000...")
// goes up.
inline void RoundTo(std::string& digits, int& power, std::size_t keep) {
  if (digits.size() <= keep) {
    power -= static_cast<int>(keep - digits.size());
    digits.append(keep - digits.size(), '0');
    return;
  }
  const std::string rest = digits.substr(keep);
  const std::string half = "5" + std::string(rest.size() - 1, '0');
  power += static_cast<int>(digits.size() - keep);
  digits.resize(keep);
  if (rest >= half && !Increment(digits)) {
    digits = "1" + std::string(keep - 1, '0');
    ++power;
  }
}

inline std::string ReferenceText(std::uint32_t bits) {
  const bool negative = (bits >> 31) != 0;
  const std::uint32_t exponent_field = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (exponent_field == 0 && fraction == 0) return " 0";
  const std::string sign = negative ? "-" : " ";
  if (exponent_field == 0xFFu) {
    if (fraction == 0) return sign + "1.#INF";
    return sign + (bits == 0xFFC00000u ? "1.#IND" : "1.#NAN");
  }

  // Exact value: digits × 10^power.
  const std::uint32_t m = exponent_field == 0 ? fraction : fraction | 0x800000u;
  const int e = exponent_field == 0 ? -149 : static_cast<int>(exponent_field) - 150;
  BigDecimal exact(m);
  int power = 0;
  // In steps of 5^13 or 2^29, the largest powers below 2^32.
  for (int left = e < 0 ? -e : e; left > 0;) {
    const int step = std::min(left, e < 0 ? 13 : 29);
    std::uint32_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= e < 0 ? 5 : 2;
    exact.MultiplyBy(factor);
    left -= step;
  }
  if (e < 0) power = e;  // m × 2^e = m × 5^-e × 10^e
  std::string digits = exact.Digits();

  RoundTo(digits, power, 16);
  // To 7 by the 8th digit alone.
  const std::string eight = digits.substr(0, 8);
  digits = eight.substr(0, 7);
  power += 9;
  if (eight[7] >= '5' && !Increment(digits)) {
    digits = "1000000";
    ++power;
  }
  while (digits.back() == '0') {
    digits.pop_back();
    ++power;
  }

  const int n = static_cast<int>(digits.size());
  const int before_point = power + n;
  if (power < -7 || power > 7 || before_point > 7) {
    std::string text = sign + digits.substr(0, 1);
    if (n > 1) text += "." + digits.substr(1);
    const int shown = before_point - 1;
    const std::string magnitude = std::to_string(std::abs(shown));
    return text + "E" + (shown < 0 ? "-" : "+") + (magnitude.size() < 2 ? "0" : "") + magnitude;
  }
  if (before_point <= 0)
    return sign + "." + std::string(static_cast<std::size_t>(-before_point), '0') + digits;
  if (before_point >= n)
    return sign + digits + std::string(static_cast<std::size_t>(before_point - n), '0');
  return sign + digits.substr(0, static_cast<std::size_t>(before_point)) + "." +
         digits.substr(static_cast<std::size_t>(before_point));
}

}  // namespace quorvantel::numbers::testing
