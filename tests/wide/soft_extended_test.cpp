// The software extended format on cases whose results follow from the
// format's rules alone, so that these run on every platform (the native
// comparisons need an x87 unit): ties, carries into the next binade,
// subnormals, signed zeros, infinities, NaNs and the conversions' edges.

#include "wide/soft_extended.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>

#include "operands.hpp"

namespace quorvantel::wide::testing {
namespace {

// The full significand, so Bits(kBias, kOnes) is 2 − 2^-63, one ulp below 2. Its last bit is odd,
// which is why a tie above it rounds up and carries out of the whole word. Shifted right by one,
// it is the largest subnormal.
constexpr std::uint64_t kOnes = ~std::uint64_t{0};
// The result expected for NaN, infinity and values out of range. It is also the true value of
// −2^63, so that input cannot be told from a failure by its result.
constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();

// 2^power as a wide value, for power from −16445 to 16383.
Soft Power(int power) {
  // A normal power of two is the integer bit alone; −16382 gives biased exponent 1 and 16383 gives
  // 0x7FFE. A power of 16384 would reach 0x7FFF, the encoding of infinity.
  if (power >= -16382) return Bits(static_cast<std::uint16_t>(kBias + power), kTop);
  // Subnormals count in units of 2^-16445: power −16445 sets bit 0 and −16383 sets bit 62. A
  // smaller power would make the shift count negative, which is undefined.
  return Bits(0, std::uint64_t{1} << (power + 16445));
}

const Soft kOne = Power(0);
const Soft kSmallestNormal = Power(-16382);
const Soft kSmallestSubnormal = Power(-16445);
const Soft kLargest = Bits(0x7FFE, kOnes);
const Soft kInfinity = Soft::Infinity();
// The sign bit is set and the payload is empty. Results are compared by their bits, so a positive
// NaN would not match this one.
const Soft kDefaultNan = Bits(0xFFFF, 0xC000000000000000);

// One row of a table: a operation b must give exactly the encoding in expected, including the sign
// of a zero and the payload of a NaN.
struct BinaryCase {
  const char* what;
  Soft a;
  char operation;
  Soft b;
  Soft expected;
};

// Anything other than '+', '-' and '*' divides, which also gives the compiler a return on each
// path.
Soft Apply(char operation, Soft a, Soft b) {
  switch (operation) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    default:
      return a / b;
  }
}

// SameBits rather than ==, because == takes −0 for +0 and is false for a NaN compared with itself.
// EXPECT lets the remaining rows run after one fails, and the label and the hex values identify
// the row.
void ExpectResults(std::initializer_list<BinaryCase> cases) {
  for (const BinaryCase& c : cases) {
    const Soft result = Apply(c.operation, c.a, c.b);
    EXPECT_TRUE(SameBits(result, c.expected))
        << c.what << ": " << Hex(c.a) << " " << c.operation << " " << Hex(c.b) << " gave "
        << Hex(result) << ", expected " << Hex(c.expected);
  }
}

// The ulp of 1 is 2^-63 above it but 2^-64 below it, so half an ulp is 2^-64 when adding and 2^-65
// when subtracting. In the last subtraction, 3 × 2^-65 is one and a half of the lower ulps: a tie
// between kOnes and kOnes − 1, and the even one wins.
TEST(SoftExtended, RoundsTiesToEven) {
  ExpectResults({
      {"1 + half an ulp", kOne, '+', Power(-64), kOne},
      {"odd + half an ulp", Bits(kBias, kTop | 1), '+', Power(-64), Bits(kBias, kTop | 2)},
      {"just above the tie", kOne, '+', Power(-64) + Power(-100), Bits(kBias, kTop | 1)},
      {"just below the tie", kOne, '+', Power(-64) - Power(-120), kOne},
      {"1 − half the ulp below 1", kOne, '-', Power(-65), kOne},
      {"1 − three quarters", kOne, '-', Power(-65) * 3, Bits(kBias - 1, kOnes - 1)},
      // (1 + 2^-32)² = 1 + 2^-31 + 2^-64: a tie, to even.
      {"a square on a tie", Bits(kBias, 0x8000000080000000), '*', Bits(kBias, 0x8000000080000000),
       Bits(kBias, 0x8000000100000000)},
      // (1 + 2^-32)(1 + 2^-32 + 2^-63) = 1 + 2^-31 + 2^-63 + 2^-64 + 2^-95: up.
      {"a product just above the tie", Bits(kBias, 0x8000000080000000), '*',
       Bits(kBias, 0x8000000080000001), Bits(kBias, 0x8000000100000002)},
  });
}

// Rounding up a significand of ones leaves kTop with the exponent one higher. At the top of the
// range the ulp is 2^16320: adding 2^16319 is a tie that rounds to 2^16384 and so overflows, while
// 2^16318 is a quarter of an ulp and is lost.
TEST(SoftExtended, CarriesIntoTheNextBinade) {
  ExpectResults({
      {"2 − ulp + half an ulp", Bits(kBias, kOnes), '+', Power(-64), Power(1)},
      // (2 − 2^-63)(1 + 2^-63) = 2 + 2^-63 − 2^-126: past 2, just under half its ulp.
      {"2 − ulp times 1 + ulp", Bits(kBias, kOnes), '*', Bits(kBias, kTop | 1), Power(1)},
      {"largest + half an ulp overflows", kLargest, '+', Power(16383 - 64), kInfinity},
      {"largest + less than half stays", kLargest, '+', Power(16383 - 65), kLargest},
      {"largest × 2", kLargest, '*', Power(1), kInfinity},
      {"−largest × 2", -kLargest, '*', Power(1), -kInfinity},
      {"1 ÷ tiny", kOne, '/', kSmallestSubnormal, kInfinity},
  });
}

// Close operands lose their leading bits, and the result must be shifted up again: 1 + ulp − 1
// leaves one bit, which becomes the integer bit of 2^-63. Exact cancellation gives +0 whichever
// operand was negative. In the far cases the smaller operand lies wholly below the last place of
// the larger, yet it must still decide which side of a tie the result is on.
TEST(SoftExtended, CancelsExactly) {
  ExpectResults({
      {"1 + ulp − 1", Bits(kBias, kTop | 1), '-', kOne, Power(-63)},
      {"x − x is +0", Soft(0.1), '-', Soft(0.1), Soft()},
      {"−x + x is +0", -Soft(0.1), '+', Soft(0.1), Soft()},
      {"2 − (2 − ulp of 1)", Power(1), '-', Bits(kBias, kOnes), Power(-63)},
      {"far apart: 1 − tiny", kOne, '-', kSmallestSubnormal, kOne},
      // 2^-65 + 2^-128 lies just past the tie below 1, by a bit that only sticks.
      {"far apart: past the tie by a sticky bit", kOne, '-', Bits(kBias - 65, kTop | 1),
       Bits(kBias - 1, kOnes)},
      {"far apart: 1 + tiny", kOne, '+', kSmallestSubnormal, kOne},
  });
}

// A sum of zeros is negative only if both addends are, and −0 − +0 counts as −0 + −0. Products and
// quotients take the exclusive or of the signs, even when the result is zero.
TEST(SoftExtended, SignedZeros) {
  const Soft zero;
  ExpectResults({
      {"−0 + −0", -zero, '+', -zero, -zero},
      {"−0 − +0", -zero, '-', zero, -zero},
      {"+0 − +0", zero, '-', zero, zero},
      {"−0 + +0", -zero, '+', zero, zero},
      {"0 × −3", zero, '*', Soft(-3), -zero},
      {"−0 ÷ 5", -zero, '/', Soft(5), -zero},
      {"1 ÷ −∞", kOne, '/', -kInfinity, -zero},
      {"−0 + 1", -zero, '+', kOne, kOne},
  });
  // Equality and ordering ignore the sign of zero, so SignBit is needed to see it.
  EXPECT_TRUE(zero == -zero);
  EXPECT_FALSE(zero < -zero);
  EXPECT_TRUE(SignBit(-zero));
}

// The sign of the default NaN does not depend on the operands. Encodings with a nonzero exponent
// but no integer bit are invalid operands too, not small numbers. The last two rows mark the
// boundary: dividing a finite nonzero value by zero gives a signed infinity, and infinity plus a
// finite value is no error.
TEST(SoftExtended, InvalidOperationsGiveTheDefaultNan) {
  const Soft zero;
  ExpectResults({
      {"∞ − ∞", kInfinity, '-', kInfinity, kDefaultNan},
      {"∞ + −∞", kInfinity, '+', -kInfinity, kDefaultNan},
      {"0 × ∞", zero, '*', -kInfinity, kDefaultNan},
      {"0 ÷ 0", zero, '/', -zero, kDefaultNan},
      {"∞ ÷ ∞", kInfinity, '/', kInfinity, kDefaultNan},
      {"an unnormal", Bits(kBias, 0x4000000000000000), '+', kOne, kDefaultNan},
      {"a pseudo-infinity", Bits(0x7FFF, 0), '*', kOne, kDefaultNan},
      {"1 ÷ −0", kOne, '/', -zero, -kInfinity},
      {"∞ + 1", kInfinity, '+', kOne, kInfinity},
  });
}

// Quieting sets bit 62, so 0xA000000000000000 becomes 0xE000000000000000 with the rest of the
// payload kept. The choice between two NaNs must use the significands as they came in: in the
// quiet before signalling row, the quieted signalling one would be the larger and would win
// wrongly. Subtraction must not flip the sign of a NaN on its right, as the row with the larger
// significand shows.
TEST(SoftExtended, NanOperandsComeBackQuieted) {
  const Soft quiet = Bits(0x7FFF, 0xC000000000000001);
  const Soft quiet_larger = Bits(0xFFFF, 0xC000000000000002);
  const Soft signalling = Bits(0x7FFF, 0xA000000000000000);
  ExpectResults({
      {"a quiet NaN", quiet, '+', kOne, quiet},
      {"a signalling NaN", kOne, '*', signalling, Bits(0x7FFF, 0xE000000000000000)},
      {"the larger significand", quiet, '-', quiet_larger, quiet_larger},
      {"quiet before signalling", signalling, '/', quiet, quiet},
      {"equal significands: the positive one", -quiet, '+', quiet, quiet},
  });
  EXPECT_FALSE(quiet == quiet);
  EXPECT_TRUE(quiet != quiet);
  // A NaN is unordered, so <= and >= must be false as well; defining them as the negation of > and
  // < would fail here.
  EXPECT_FALSE(quiet < kOne || quiet > kOne || quiet <= kOne || quiet >= kOne);
}

// Below the normal range the last place stays at 2^-16445, so fewer than 64 bits survive and
// rounding happens there: 1.5 units tie between 1 and 2 and go to 2. The largest subnormal times 1
// + 2^-63 is 2^63 − 2^-63 units, which rounds to 2^63; that sets the integer bit, and the exponent
// field must become 1. Fields 0 and 1 have the same scale, which is why a pseudo-denormal equals
// the normal number with the same significand.
TEST(SoftExtended, SubnormalsAreRoundedAtTheirOwnPosition) {
  ExpectResults({
      {"half the smallest normal, exact", kSmallestNormal, '*', Power(-1),
       Bits(0, std::uint64_t{1} << 62)},
      {"smallest normal − smallest subnormal", kSmallestNormal, '-', kSmallestSubnormal,
       Bits(0, kOnes >> 1)},
      {"half the smallest subnormal is a tie, to 0", kSmallestSubnormal, '*', Power(-1), Soft()},
      {"1.5 smallest subnormals is a tie, to 2", kSmallestSubnormal, '*', Soft(1.5), Bits(0, 2)},
      {"just above half rounds up", kSmallestSubnormal, '*', Bits(kBias - 1, kTop | 1),
       kSmallestSubnormal},
      {"up into the normal range", Bits(0, kOnes >> 1), '*', Bits(kBias, kTop | 1),
       kSmallestNormal},
      {"subnormal × 2^64", kSmallestSubnormal, '*', Power(64), Power(-16381)},
      {"subnormal ÷ subnormal", Bits(0, 6), '/', Bits(0, 3), Power(1)},
      {"a pseudo-denormal reads as its value", Bits(0, kTop), '+', Soft(), kSmallestNormal},
  });
}

TEST(SoftExtended, ComparesByValue) {
  EXPECT_TRUE(kSmallestSubnormal < kSmallestNormal);
  EXPECT_TRUE(-kSmallestNormal < -kSmallestSubnormal);
  EXPECT_TRUE(-kInfinity < -kLargest && kLargest < kInfinity);
  // Equal values with different exponent fields, 0 and 1, so comparing the raw bits would not do.
  EXPECT_TRUE(Bits(0, kTop) == kSmallestNormal);  // pseudo-denormal
  EXPECT_TRUE(Soft(-1) < Soft());
  EXPECT_TRUE(Soft(2) >= Soft(2.0f) && Soft(2) <= Soft(2.0));
  // An unsupported encoding compares as a NaN does, unequal even to itself.
  EXPECT_FALSE(Bits(kBias, 0x4000000000000000) == Bits(kBias, 0x4000000000000000));  // unnormal
}

// A float keeps 24 bits, so half an ulp of 1 is 2^-24. In the double rounding case, 2^-54 is under
// half a double's ulp of 2^-52 and would vanish on the way, leaving a false tie. The largest float
// has an ulp of 2^104, so adding 2^103 is a tie that goes to infinity, and taking 2^100 off again
// keeps it finite.
TEST(SoftExtended, ConvertsToFloatWithOneRounding) {
  struct Case {
    Soft x;
    float expected;
  };
  const Case cases[] = {
      {kOne + Power(-24), 1.0f},  // tie, to even
      {kOne + Power(-24) + Power(-60), 1.0f + 0x1p-23f},
      // Rounding to double first would land on the tie and give 1.
      {kOne + Power(-24) + Power(-54), 1.0f + 0x1p-23f},
      {Soft(0x1.fffffep127) + Power(103), std::numeric_limits<float>::infinity()},
      {Soft(0x1.fffffep127) + Power(103) - Power(100), 0x1.fffffep127f},
      {Power(-149), 0x1p-149f},
      {Power(-150), 0.0f},  // tie, to even
      {Power(-150) + Power(-200), 0x1p-149f},
      {Soft(0x1p-149) * 3 / 2, 0x1p-148f},  // 1.5 subnormals
      {-Power(-160), -0.0f},
      {Power(-126) - Power(-151), 0x1p-126f},  // up to the smallest normal
  };
  for (const Case& c : cases) {
    // Compared as bits so that −0.0f differs from 0.0f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ToFloat(c.x)), std::bit_cast<std::uint32_t>(c.expected))
        << Hex(c.x);
    // The cast must agree with the named function.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(c.x)),
              std::bit_cast<std::uint32_t>(c.expected));
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ToFloat(kDefaultNan)), 0xFFC00000u);
  // The payload's top bits survive: the significand shifted right by 40 is 0xC00001, whose low 23
  // bits, 0x400001, join the exponent to give 0x7FC00001.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ToFloat(Bits(0x7FFF, 0xC000010000000000))), 0x7FC00001u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(ToFloat(Bits(kBias, 0x4000000000000000))), 0xFFC00000u);
}

// The same edges at 53 bits. The 2^-63 in the second row is the last bit of the wide significand
// and alone breaks the tie. The largest double has an ulp of 2^971, so 2^970 overflows and 2^969
// does not. Just under 2^-1022 the spacing is 2^-1074, so a gap of 2^-1076 rounds up to the
// smallest normal.
TEST(SoftExtended, ConvertsToDoubleWithOneRounding) {
  struct Case {
    Soft x;
    double expected;
  };
  const Case cases[] = {
      {kOne + Power(-53), 1.0},
      {kOne + Power(-53) + Power(-63), 1.0 + 0x1p-52},
      {Soft(DBL_MAX) + Power(970), std::numeric_limits<double>::infinity()},
      {Soft(DBL_MAX) + Power(969), DBL_MAX},
      {Power(-1075), 0.0},
      {Power(-1075) + Power(-1100), 0x1p-1074},
      {Power(-1022) - Power(-1076), 0x1p-1022},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(ToDouble(c.x)), std::bit_cast<std::uint64_t>(c.expected))
        << Hex(c.x);
  }
}

TEST(SoftExtended, ConvertsFromFloatDoubleAndIntegersExactly) {
  EXPECT_TRUE(SameBits(Soft(0x1p-149f), Power(-149)));
  // A subnormal double is well inside the wide format's normal range, so its leading bit has to
  // move up to the integer bit.
  EXPECT_TRUE(SameBits(Soft(0x1p-1074), Power(-1074)));
  EXPECT_TRUE(SameBits(Soft(-0.0), -Soft()));
  EXPECT_TRUE(SameBits(Soft(std::numeric_limits<double>::infinity()), kInfinity));
  // A signalling NaN is quieted, its payload kept at the top of the fraction.
  EXPECT_TRUE(SameBits(Soft(std::bit_cast<float>(0x7F800001u)), Bits(0x7FFF, 0xC000010000000000)));
  // The magnitude 2^63 does not fit a signed 64-bit integer, so it has to be formed without signed
  // negation.
  EXPECT_TRUE(SameBits(Soft(std::numeric_limits<std::int64_t>::min()), -Power(63)));
  // An unsigned value with its top bit set must not be read as −1.
  EXPECT_TRUE(SameBits(Soft(~std::uint64_t{0}), Bits(kBias + 63, kOnes)));
  EXPECT_TRUE(SameBits(Soft(-3), Bits(0x8000 | (kBias + 1), 0xC000000000000000)));
  EXPECT_TRUE(SameBits(Soft(0), Soft()));
}

// Truncation goes toward zero and rounding goes to nearest with ties to even, so 2.5 gives 2 and
// 3.5 gives 4. For 2^63 − 0.5 the two part: truncation still fits, but the tie rounds to the even
// 2^63, which is out of range.
TEST(SoftExtended, ConvertsToIntegers) {
  struct Case {
    Soft x;
    std::int64_t truncated;
    std::int64_t rounded;
  };
  const Case cases[] = {
      {Soft(2.5), 2, 2},
      {Soft(3.5), 3, 4},
      {Soft(-2.5), -2, -2},
      {Soft(0.5), 0, 0},
      {Soft(-0.5), 0, 0},
      {Soft(0.75), 0, 1},
      {Soft(1.5), 1, 2},
      {Soft(-1.5), -1, -2},
      {Soft(), 0, 0},
      {kSmallestSubnormal, 0, 0},
      {-Power(63), kIndefinite, kIndefinite},  // the smallest integer itself
      {Power(63), kIndefinite, kIndefinite},
      {Power(63) - Power(-1), 0x7FFFFFFFFFFFFFFF, kIndefinite},  // rounds up to 2^63
      {Power(63) - kOne, 0x7FFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFF},
      {kInfinity, kIndefinite, kIndefinite},
      {kDefaultNan, kIndefinite, kIndefinite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TruncToInt64(c.x), c.truncated) << Hex(c.x);
    EXPECT_EQ(RoundToInt64(c.x), c.rounded) << Hex(c.x);
  }
  EXPECT_EQ(static_cast<int>(Soft(-7.9)), -7);
  // Narrower integers give their own smallest value when out of range.
  EXPECT_EQ(static_cast<int>(Soft(1e30)), std::numeric_limits<int>::min());
  // 40000 exceeds 32767 and gives −32768, not the −25536 that wrapping would give.
  EXPECT_EQ(static_cast<std::int16_t>(Soft(40000)), std::numeric_limits<std::int16_t>::min());
}

// A negative value with any fraction goes one further from zero, so even the smallest negative
// subnormal gives −1, while −0 keeps its sign. In 2^62 + 0.5 the fraction is the last significand
// bit alone; at 2^70 an ulp is 2^7 and there is no fraction to drop.
TEST(SoftExtended, Floor) {
  struct Case {
    Soft x;
    Soft floor;
  };
  const Case cases[] = {
      {Soft(2.5), Soft(2)},
      {Soft(-2.5), Soft(-3)},
      {Soft(-0.25), Soft(-1)},
      {Soft(0.25), Soft()},
      {-Soft(), -Soft()},
      {Soft(-1), Soft(-1)},
      {-kSmallestSubnormal, Soft(-1)},
      {kSmallestSubnormal, Soft()},
      {Bits(kBias, kOnes), kOne},
      {-Bits(kBias, kOnes), Soft(-2)},  // carries into 2
      {Power(62) + Power(-1), Power(62)},
      {Power(70), Power(70)},
      {kInfinity, kInfinity},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameBits(Floor(c.x), c.floor)) << Hex(c.x) << " gave " << Hex(Floor(c.x));
  }
}

// Frexp returns a magnitude from 0.5 up to but not including 1, so 12 is 0.75 × 2^4. A subnormal
// is normalized first, which puts its exponent below that of the normal range.
TEST(SoftExtended, ScalesBySplittingAndJoiningPowersOfTwo) {
  int exponent = 0;
  EXPECT_TRUE(SameBits(Frexp(Soft(12), &exponent), Soft(0.75)));
  EXPECT_EQ(exponent, 4);
  EXPECT_TRUE(SameBits(Frexp(kSmallestSubnormal, &exponent), Soft(0.5)));
  EXPECT_EQ(exponent, -16444);
  EXPECT_TRUE(SameBits(Ldexp(Soft(0.75), 4), Soft(12)));
  EXPECT_TRUE(SameBits(Ldexp(kOne, -16445), kSmallestSubnormal));
  EXPECT_TRUE(SameBits(Ldexp(Soft(3), -16446), Bits(0, 2)));  // 1.5 subnormals: tie, to 2
  EXPECT_TRUE(SameBits(Ldexp(kOne, 16384), kInfinity));
  // The extreme exponent checks that adding it to the value's own does not wrap round to a huge
  // result.
  EXPECT_TRUE(SameBits(Ldexp(kOne, std::numeric_limits<int>::min()), Soft()));
}

// The division's quotient word by the processor's instruction, where there
// is one, and by the portable form that the other processors use.
TEST(SoftExtended, DividesWordsTheSameEveryWay) {
  // A fixed seed gives the same operands on each run.
  OperandSource source(11);
  for (int i = 0; i < 100'000; ++i) {
    // Setting the top bit makes the divisor normalized and nonzero even when the random
    // significand is 0.
    const std::uint64_t divisor = source.Significand() | kTop;
    // A high word below the divisor keeps the quotient within 64 bits; otherwise it would not fit
    // the word returned.
    const std::uint64_t high = source.Word() % divisor;
    const std::uint64_t low = source.Significand();
    std::uint64_t native_remainder = 0;
    std::uint64_t portable_remainder = 0;
    const std::uint64_t native = detail::DivideWordsNative(high, low, divisor, native_remainder);
    const std::uint64_t portable =
        detail::DivideWordsPortable(high, low, divisor, portable_remainder);
    // ASSERT stops at the first difference instead of reporting up to a hundred thousand of them.
    ASSERT_EQ(native, portable) << high << ":" << low << " / " << divisor;
    ASSERT_EQ(native_remainder, portable_remainder) << high << ":" << low << " / " << divisor;
  }
}

// A static_assert that does not hold stops the build, so most of this is checked before the test
// runs.
TEST(SoftExtended, WorksInConstantExpressions) {
  constexpr Soft third = Soft(1) / 3;
  static_assert(ToDouble(third) == 1.0 / 3);
  // The float 0.1f is slightly above 0.1; the excess in ten times it is under half a float ulp of
  // 1, so it rounds away.
  static_assert(ToFloat(Soft(0.1f) * 10) == 1.0f);
  static_assert(Soft(0.5) + Soft(0.25f) == Soft(0.75));
  static_assert(Floor(Soft(-0.5)) == -1);
  // 10^27 = 5^27 × 2^27 is exact; a zero high word changes nothing.
  constexpr std::uint64_t five_to_27[] = {0x6765C793FA10079Dull, 0};
  // The low word comes first in the array, and the second argument is the power of two to scale
  // by.
  static_assert(SoftExtended::FromWords(five_to_27, 27) ==
                Soft(0x6765C793FA10079Dull) * Soft(0x1p27));
  // The bits of 1/3 repeat as 1010, so what is cut off is two thirds of an ulp and the last digit
  // rounds up from A to B.
  EXPECT_EQ(third.significand(), 0xAAAAAAAAAAAAAAABull);
}

}  // namespace
}  // namespace quorvantel::wide::testing
