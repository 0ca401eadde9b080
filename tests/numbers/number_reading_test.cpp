#include "numbers/number_reading.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/decimal_powers.hpp"

namespace quorvantel::numbers {
namespace {

struct ReadCase {
  std::string_view line;
  ReadOutcome outcome;
  float value;  // checked bit for bit when the outcome is kNumber
};

std::string OutcomeName(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kNumber: return "number";
    case ReadOutcome::kNotOneNumber: return "not one number";
    case ReadOutcome::kOverflow: return "overflow";
    case ReadOutcome::kTypeMismatch: return "type mismatch";
  }
  return "?";
}

void ExpectReadings(std::initializer_list<ReadCase> cases) {
  for (const ReadCase& c : cases) {
    const NumberReading reading = NumberFromLine(c.line);
    EXPECT_EQ(OutcomeName(reading.outcome), OutcomeName(c.outcome)) << "line \"" << c.line << "\"";
    if (reading.outcome == ReadOutcome::kNumber && c.outcome == ReadOutcome::kNumber) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value), std::bit_cast<std::uint32_t>(c.value))
          << "line \"" << c.line << "\" gave " << reading.value << ", expected " << c.value;
    }
  }
}

constexpr ReadOutcome kNum = ReadOutcome::kNumber;
constexpr ReadOutcome kNotOne = ReadOutcome::kNotOneNumber;
constexpr ReadOutcome kOver = ReadOutcome::kOverflow;
constexpr ReadOutcome kType = ReadOutcome::kTypeMismatch;

TEST(NumberFromLine, TypicalLines) {
  ExpectReadings({
      {"15", kNum, 15.0f},
      {" 2001 ", kNum, 2001.0f},
      {"1.5e1", kNum, 15.0f},
      {"12.5", kNum, 12.5f},
      {"1,5", kNotOne, 0},
      {"12a", kNotOne, 0},
      {"&H1F", kNum, 31.0f},
      {"1E39", kOver, 0},
      {"5%", kNum, 5.0f},
      {"5.5%", kType, 0},
  });
}

TEST(NumberFromLine, BlanksSignsAndZeros) {
  ExpectReadings({
      {"", kNum, 0.0f},
      {"     ", kNum, 0.0f},
      {"  12  ", kNum, 12.0f},
      {"1 2 3", kNum, 123.0f},
      {"12 34", kNum, 1234.0f},
      {"12,34", kNotOne, 0},
      {"-12", kNum, -12.0f},
      {"+12", kNum, 12.0f},
      {"- 5", kNum, -5.0f},
      {" - 1 . 5 E - 1 ", kNum, -0.15f},
      {".", kNum, 0.0f},
      {"-", kNum, 0.0f},
      {"E5", kNum, 0.0f},
      {"-0", kNum, 0.0f},  // +0, not -0: checked bit for bit
      {"-0.000", kNum, 0.0f},
      {"+-5", kNotOne, 0},
      {"5 6x", kNotOne, 0},
  });
}

TEST(NumberFromLine, PointsAndExponents) {
  ExpectReadings({
      {".5", kNum, 0.5f},
      {"5.", kNum, 5.0f},
      {"..", kNum, 0.0f},     // a second point before any digit ends the mantissa
      {"..5", kNotOne, 0},   // ... so the 5 is left over
      {"1..", kNotOne, 0},   // after a digit the second point is not taken
      {"1.2.3", kNotOne, 0},
      {"5E", kNum, 5.0f},
      {"5e+", kNum, 5.0f},
      {"5D2", kNum, 500.0f},
      {"5d-1", kNum, 0.5f},
      {"2 E 3", kNum, 2000.0f},
      {"5EE", kNotOne, 0},
      {"1E2E3", kNotOne, 0},
      {"0.0001", kNum, 0.0001f},
      {"0E999999999", kNum, 0.0f},
      {"1E-999999999", kNum, 0.0f},
  });
}

TEST(NumberFromLine, RangeOfBinary32) {
  ExpectReadings({
      {"1E38", kNum, 1e38f},
      {"4E38", kOver, 0},
      {"-4E38", kOver, 0},
      {"3.4028235E38", kNum, FLT_MAX},
      {"3.40282356E38", kNum, FLT_MAX},     // below the halfway point to 2^128
      {"3.40282357E38", kOver, 0},          // above it
      // Just below halfway, but binary64 rounds it onto the halfway point,
      // where binary32's ties-to-even goes up to 2^128.
      {"340282356779733661637539395458142568447", kOver, 0},
      {"1E309", kOver, 0},                  // too large already for binary64
      {"1E400 x", kOver, 0},                // found while scaling, before the rest is looked at
      {"1E39 x", kNotOne, 0},               // binary32 overflow is found only at the end
      {"1E-50", kNum, 0.0f},
      {"1.401298E-45", kNum, std::bit_cast<float>(0x00000001u)},
      {"7E-46", kNum, 0.0f},                // below half the smallest subnormal
      {"8E-46", kNum, std::bit_cast<float>(0x00000001u)},
      {"1.1754944E-38", kNum, FLT_MIN},
      {"16777217", kNum, 16777216.0f},
  });
}

// The first 18 significant digits are kept and the rest dropped, and the
// value is rounded to binary64 before binary32. Each of these lines lies just
// above the midpoint of 1 and the next float, 1 + 2^-24, where a direct
// conversion would give the upper float.
TEST(NumberFromLine, RoundsTwiceAndDropsDigitsPastTheEighteenth) {
  ExpectReadings({
      {"1.0000000596046448", kNum, 1.0f},           // binary64 rounds onto the midpoint
      {"1.00000005960464477539062501", kNum, 1.0f},  // the digits that tip it are dropped
      {"1.0000000596046449", kNum, 1.0000001f},     // far enough above in binary64 too
      // The 18th significant digit is the last that counts: 1.00000005960464489
      // is far enough above the midpoint, and 1.000000059604644889 is the same
      // as 1.00000005960464488, which binary64 rounds onto it.
      {"1.00000005960464489", kNum, std::bit_cast<float>(0x3F800001u)},
      {"1.000000059604644889", kNum, std::bit_cast<float>(0x3F800000u)},
      {"1.00000005960464488", kNum, std::bit_cast<float>(0x3F800000u)},
      {"123456789012345678999", kNum, 123456789012345678000.0f},
      {"0.000123456789012345678999", kNum, 0.000123456789012345678f},
      {"1234567890123456789.5E-19", kNum, 0.123456789012345678f},
  });
  // Digits past the 18th still count for the place of the point.
  EXPECT_EQ(NumberFromLine("1000000000000000000000").value, 1e21f);
  EXPECT_EQ(NumberFromLine("100000000000000000000.9").value, 1e20f);
}

TEST(NumberFromLine, RadixForms) {
  ExpectReadings({
      {"&h1f", kNum, 31.0f},
      {"&o17", kNum, 15.0f},
      {"&17", kNum, 15.0f},
      {"&18", kNotOne, 0},
      {"&H", kNum, 0.0f},
      {"&", kNum, 0.0f},
      {"&H 1F", kNotOne, 0},
      {" &HFF ", kNum, 255.0f},
      {"&HFFFF", kNum, -1.0f},
      {"&H8000", kNum, -32768.0f},
      {"&H7FFF", kNum, 32767.0f},
      {"&HFFFF&", kNum, 65535.0f},
      {"&H10000", kNum, 65536.0f},
      {"&HFFFFFFFF", kNum, -1.0f},
      {"&H80000000", kNum, -2147483648.0f},
      {"&H-1", kNum, -1.0f},
      {"&H-FFFF", kNum, -65535.0f},
      {"&-17", kNum, -15.0f},
      {"&H+1F", kNum, 31.0f},
      {"&O37777777777", kNum, -1.0f},
      {"& H1", kNotOne, 0},
      {"&HFFFF &", kNotOne, 0},  // no blank may stand between number and suffix
  });
}

// A digit that carries a radix number past 32 bits ends it; the number keeps
// its low 32 bits.
TEST(NumberFromLine, RadixCarriedPast32Bits) {
  ExpectReadings({
      {"&H123456789", kNum, static_cast<float>(0x23456789)},
      {"&H100000000", kNum, 0.0f},
      {"&O40000000000", kNum, 0.0f},
      {"&H1000000001", kNotOne, 0},
      {"&H100000000%", kType, 0},
      {"&H100000000&", kType, 0},
      {"&H100000000!", kNum, 0.0f},
  });
}

TEST(NumberFromLine, TypeSuffixes) {
  ExpectReadings({
      {"32767%", kNum, 32767.0f},
      {"-32768%", kNum, -32768.0f},
      {"32768%", kType, 0},
      {"2.5&", kType, 0},
      {"2.0%", kType, 0},  // a point refuses the suffix even for a whole value
      {"2E0%", kType, 0},
      {"%", kType, 0},
      {"-&", kType, 0},
      {"&H%", kNum, 0.0f},
      {"2147483647&", kNum, 2147483647.0f},
      {"-2147483648&", kNum, -2147483648.0f},
      {"2147483648&", kType, 0},
      {"&HFFFF%", kNum, -1.0f},
      {"&HFFFF&%", kNotOne, 0},
      {"&H10000%", kType, 0},
      {"2.5!", kNum, 2.5f},
      {"2.5 # ", kNum, 2.5f},
      {"2.5!!", kNotOne, 0},
      {"5 %", kNum, 5.0f},       // a decimal number's blanks are skipped before the suffix
      {"5.5% x", kType, 0},      // the refusal comes before the rest of the line is looked at
      {"5% x", kNotOne, 0},
      {"1E39%", kType, 0},
      {"1E39#", kOver, 0},
  });
}

TEST(NumberFromLine, IsPure) {
  for (std::string_view line : {"12.5", "&HFFFF", "1E39", "x", "5.5%"}) {
    const NumberReading first = NumberFromLine(line);
    const NumberReading second = NumberFromLine(line);
    EXPECT_EQ(first.outcome, second.outcome) << line;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(first.value), std::bit_cast<std::uint32_t>(second.value))
        << line;
  }
}

// Every tabulated power must be the extended value nearest to ten to the n.
// Checked exactly: 10^n = 2^n × 5^n, and 5^n is compared with the table
// entry's significand scaled by a power of two in big-integer arithmetic.
TEST(WidePowersOfTen, AreTheNearestExtendedValues) {
  // 5^n in base 2^32, least significant limb first.
  std::vector<std::uint32_t> five_power{1};
  for (int n = 0; n <= kLargestTabulatedPower; ++n) {
    if (n > 0) {
      std::uint64_t carry = 0;
      for (std::uint32_t& limb : five_power) {
        const std::uint64_t product = std::uint64_t{limb} * 5 + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
      }
      if (carry != 0) five_power.push_back(static_cast<std::uint32_t>(carry));
    }
    // The bit length of 5^n and its top 65 bits (64 kept plus the rounding bit).
    const int bits = static_cast<int>(five_power.size() - 1) * 32 +
                     static_cast<int>(std::bit_width(five_power.back()));
    auto bit_at = [&](int index) {
      return index >= 0 && (five_power[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u;
    };
    std::uint64_t significand = 0;
    for (int i = bits - 1; i >= bits - 64; --i) significand = (significand << 1) | bit_at(i);
    bool round_up = bit_at(bits - 65);
    // A tie would need every bit below the rounding bit to be zero; 5^n is odd,
    // so the lowest bit is set and ties cannot happen once bits exceed 65.
    Wide expected{};
    if (round_up) {
      if (significand == UINT64_MAX) {
        expected = wide::WideLdexp(Wide{1.0}, bits + n);
      } else {
        expected = wide::WideLdexp(static_cast<Wide>(significand + 1), bits - 64 + n);
      }
    } else {
      expected = wide::WideLdexp(static_cast<Wide>(significand), bits - 64 + n);
    }
    EXPECT_TRUE(kWidePowersOfTen[static_cast<std::size_t>(n)] == expected) << "10^" << n;
  }
}

}  // namespace
}  // namespace quorvantel::numbers
