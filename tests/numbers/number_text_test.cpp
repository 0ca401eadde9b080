#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvantel::numbers {
namespace {

float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, ExampleValues) {
  const TextCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {12.0f, " 12"},
      {1990.0f, " 1990"},
      {1420.0f, " 1420"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {1.5f, " 1.5"},
      {-1234.5f, "-1234.5"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {1000000.0f, " 1000000"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {10000001.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {12345665.0f, " 1.234567E+07"},
      {12345675.0f, " 1.234568E+07"},  // a half at the 8th digit rounds up, 7th odd or even
      {16777216.0f, " 1.677722E+07"},
      {1.0000001f, " 1"},
      {0.0001f, " .0001"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {0.012345678f, " 1.234568E-02"},
      {0.12345678f, " .1234568"},
      {1e30f, " 1E+30"},
      {3.4e38f, " 3.4E+38"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
      {std::numeric_limits<float>::infinity(), " 1.#INF"},
      {-std::numeric_limits<float>::infinity(), "-1.#INF"},
      {FromBits(0x7FC00000u), " 1.#NAN"},
      {FromBits(0xFFC00000u), "-1.#IND"},
      {FromBits(0xFFC00001u), "-1.#NAN"},
      {FromBits(0x7FC00001u), " 1.#NAN"},
      // A carry through seven nines moves the value up a power of ten, which
      // can change the notation.
      {FromBits(0x3727C5ACu), " .00001"},
      {FromBits(0x3727C5ABu), " 9.999999E-06"},
      {FromBits(0x322BCC77u), " 1E-08"},
      {0.5e-7f, " 5E-08"},
      {-1234567e-7f, "-.1234567"},
      {4e-45f, " 4.203895E-45"},
      {1e10f, " 1E+10"},
      {1.2e10f, " 1.2E+10"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << std::hex << std::bit_cast<std::uint32_t>(c.value);
  }
}

TEST(TrimLeft, RemovesLeadingBlanksOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {" 0", "0"}, {"-3", "-3"},       {"-1.#INF", "-1.#INF"}, {" 1.#INF", "1.#INF"}, {"", ""},
      {"   ", ""}, {"  a b ", "a b "}, {"\tx", "\tx"},         {" \t x", "\t x"},
  };
  for (const auto& [text, trimmed] : cases)
    EXPECT_EQ(TrimLeft(text), trimmed) << '"' << text << '"';
}

// ---------------------------------------------------------------------------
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
bool Increment(std::string& digits) {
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
void RoundTo(std::string& digits, int& power, std::size_t keep) {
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

std::string ReferenceText(std::uint32_t bits) {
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

TEST(NumberTextReference, AgreesWithTheExampleTable) {
  EXPECT_EQ(ReferenceText(0x3727C5ACu), " .00001");
  EXPECT_EQ(ReferenceText(0x3727C5ABu), " 9.999999E-06");
  EXPECT_EQ(ReferenceText(std::bit_cast<std::uint32_t>(12345665.0f)), " 1.234567E+07");
  EXPECT_EQ(ReferenceText(std::bit_cast<std::uint32_t>(0.012345678f)), " 1.234568E-02");
  EXPECT_EQ(ReferenceText(0x00000001u), " 1.401298E-45");
}

// Bit patterns where a wrong rounding rule shows: every exponent with its
// extreme fractions, the floats around each power of ten, the floats around
// the midpoints of 7-digit decimals, and floats whose 8th to 16th digits are
// a 4 followed by nines.
std::vector<std::uint32_t> BoundaryPatterns() {
  std::vector<std::uint32_t> patterns;
  auto add_around = [&](std::uint32_t bits, std::uint32_t reach) {
    for (std::uint32_t d = 0; d <= reach; ++d) {
      if (bits >= d) patterns.push_back(bits - d);
      patterns.push_back(bits + d);
    }
  };
  for (std::uint32_t exponent = 0; exponent <= 255; ++exponent) {
    for (std::uint32_t fraction : {0u, 1u, 2u, 3u, 0x400000u, 0x7FFFFDu, 0x7FFFFEu, 0x7FFFFFu}) {
      patterns.push_back(exponent << 23 | fraction);
    }
  }
  for (int k = -45; k <= 38; ++k) {
    const std::string power = "1E" + std::to_string(k);
    add_around(std::bit_cast<std::uint32_t>(std::strtof(power.c_str(), nullptr)), 8);
  }
  std::mt19937 random(20240305);
  std::uniform_int_distribution<int> mantissa(1000000, 9999999);
  std::uniform_int_distribution<int> exponent(-52, 31);
  for (int i = 0; i < 20000; ++i) {
    const std::string midpoint =
        std::to_string(mantissa(random)) + "5E" + std::to_string(exponent(random));
    add_around(std::bit_cast<std::uint32_t>(std::strtof(midpoint.c_str(), nullptr)), 2);
  }
  for (std::uint32_t bits : {0x0B0BBD52u, 0x095F9550u, 0x10273026u, 0x36AFC14Fu, 0x2DDFE2D3u}) {
    add_around(bits, 1);
  }
  // Whole numbers, which take a shortcut of their own below 10^7, and their
  // neighbouring floats, which do not: the small ones, those around powers
  // of ten and of two, and a spread up to 2^24.
  auto add_whole = [&](std::uint32_t n) {
    add_around(std::bit_cast<std::uint32_t>(static_cast<float>(n)), 1);
  };
  for (std::uint32_t n = 1; n <= 4096; ++n) add_whole(n);
  for (std::uint32_t power = 10; power <= 100000000; power *= 10) {
    for (std::uint32_t n = power - 3; n <= power + 3; ++n) add_whole(n);
  }
  for (int shift = 12; shift <= 25; ++shift) {
    const std::uint32_t power = 1u << shift;
    for (std::uint32_t n = power - 3; n <= power + 3; ++n) add_whole(n);
  }
  std::uniform_int_distribution<std::uint32_t> whole(1, 1u << 24);
  for (int i = 0; i < 4000; ++i) add_whole(whole(random));
  return patterns;
}

TEST(NumberText, MatchesTheExactReference) {
  std::vector<std::uint32_t> patterns = BoundaryPatterns();
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) patterns.push_back(static_cast<std::uint32_t>(random()));

  int failures = 0;
  for (std::uint32_t magnitude : patterns) {
    for (std::uint32_t bits : {magnitude & 0x7FFFFFFFu, magnitude | 0x80000000u}) {
      const std::string expected = ReferenceText(bits);
      const std::string text = NumberText(std::bit_cast<float>(bits));
      if (text != expected && ++failures <= 10) {
        ADD_FAILURE() << std::hex << bits << ": " << text << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quorvantel::numbers
