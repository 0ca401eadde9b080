// The software extended format held to the x87 unit bit for bit: the hard
// values against each other, and a hundred thousand random operands for each
// operation and conversion. (The long walks repeat these with far more.)

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "walks.hpp"
#include "wide/powers_of_ten.hpp"

#if QV_LONG_DOUBLE_IS_X87

namespace quorvantel::wide::testing {
namespace {

constexpr std::uint64_t kQuickCount = 100'000;

class AgainstTheUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(X87RoundsToNearestAt64Bits()) << "control word " << std::hex << X87ControlWord();
  }
};

TEST_F(AgainstTheUnit, TheUnitStartsAt64BitsRoundingToNearest) {
  EXPECT_EQ(X87ControlWord() & 0x0F00u, 0x0300u);
}

TEST_F(AgainstTheUnit, EveryOperationOnEveryPairOfHardValues) {
  const std::vector<Soft> values = HardValues();
  for (const BinaryOperation& operation : BinaryOperations()) {
    Mismatches mismatches(std::string("hard values, ") + operation.name);
    for (const Soft a : values) {
      for (const Soft b : values) CheckBinary(operation, a, b, mismatches);
    }
  }
  Mismatches mismatches("hard values, comparisons");
  for (const Soft a : values) {
    for (const Soft b : values) CheckComparisons(a, b, mismatches);
  }
}

// Each hard value next to its neighbours one unit up and down (where they
// stay in the same binade), so that ties and carries meet the special values.
TEST_F(AgainstTheUnit, HardValuesAgainstTheirNeighbours) {
  std::vector<Soft> values;
  for (const Soft v : HardValues()) {
    values.push_back(v);
    values.push_back(Bits(v.sign_exponent(), v.significand() + 1));
    values.push_back(Bits(v.sign_exponent(), v.significand() - 1));
  }
  for (const BinaryOperation& operation : BinaryOperations()) {
    Mismatches mismatches(std::string("neighbours, ") + operation.name);
    for (const Soft a : values) {
      for (const Soft b : values) CheckBinary(operation, a, b, mismatches);
    }
  }
}

TEST_F(AgainstTheUnit, ConversionsOfTheHardValues) {
  Mismatches mismatches("hard values, conversions");
  for (const Soft x : HardValues()) {
    const long double native = Native(x);
    if (std::bit_cast<std::uint32_t>(ToFloat(x)) !=
        std::bit_cast<std::uint32_t>(static_cast<float>(native))) {
      mismatches.Add("to float " + Hex(x));
    }
    if (std::bit_cast<std::uint64_t>(ToDouble(x)) !=
        std::bit_cast<std::uint64_t>(static_cast<double>(native))) {
      mismatches.Add("to double " + Hex(x));
    }
    if (TruncToInt64(x) != WideTruncToInt64(native)) mismatches.Add("truncating " + Hex(x));
    if (RoundToInt64(x) != WideRoundToInt64(native)) mismatches.Add("rounding " + Hex(x));
    if (IsNan(x) != std::isnan(native) || IsInf(x) != std::isinf(native) ||
        SignBit(x) != std::signbit(native)) {
      mismatches.Add("classifying " + Hex(x));
    }
    if (!SameBits(Abs(x), SoftOf(std::fabs(native))) || !SameBits(-x, SoftOf(-native))) {
      mismatches.Add("sign of " + Hex(x));
    }
    if (IsCanonical(x) && !SameBits(Floor(x), SoftOf(std::floor(native)))) {
      mismatches.Add("floor " + Hex(x));
    }
  }
}

TEST_F(AgainstTheUnit, RandomAdditions) { WalkBinary(BinaryOperations()[0], kQuickCount, 1); }
TEST_F(AgainstTheUnit, RandomSubtractions) { WalkBinary(BinaryOperations()[1], kQuickCount, 2); }
TEST_F(AgainstTheUnit, RandomMultiplications) { WalkBinary(BinaryOperations()[2], kQuickCount, 3); }
TEST_F(AgainstTheUnit, RandomDivisions) { WalkBinary(BinaryOperations()[3], kQuickCount, 4); }
TEST_F(AgainstTheUnit, RandomComparisons) { WalkComparisons(kQuickCount, 5); }
TEST_F(AgainstTheUnit, RandomConversionsToFloat) { WalkToFloat(kQuickCount, 6); }
TEST_F(AgainstTheUnit, RandomConversionsToDouble) { WalkToDouble(kQuickCount, 7); }
TEST_F(AgainstTheUnit, RandomConversionsFromFloatAndDouble) { WalkFromBinary(kQuickCount, 8); }
TEST_F(AgainstTheUnit, RandomIntegerConversions) { WalkIntegers(kQuickCount, 9); }
TEST_F(AgainstTheUnit, RandomFloorLdexpFrexp) { WalkHelpers(kQuickCount, 10); }

// The powers of ten built from 5^n are the C library's correctly rounded
// readings of "1eN", over the whole range of the format; the number layer's
// table (to 10^330) is made at compile time the same way.
TEST(WidePowersOfTen, AreTheCorrectlyRoundedDecimalValues) {
  constexpr int kLargest = 4932;  // the largest power below the format's largest value
  const auto soft = WidePowersOfTen<SoftExtended, kLargest>();
  const auto native = WidePowersOfTen<long double, kLargest>();
  for (int n = 0; n <= kLargest; ++n) {
    const std::string text = "1e" + std::to_string(n);
    const long double read = std::strtold(text.c_str(), nullptr);
    EXPECT_TRUE(SameBits(soft[static_cast<std::size_t>(n)], SoftOf(read))) << text;
    EXPECT_TRUE(SameBits(SoftOf(native[static_cast<std::size_t>(n)]), SoftOf(read))) << text;
  }
  constexpr auto at_compile_time = WidePowersOfTen<SoftExtended, 330>();
  static_assert(at_compile_time[27] == SoftExtended(0x6765C793FA10079Dull) * SoftExtended(0x1p27));
  EXPECT_TRUE(SameBits(at_compile_time[330], soft[330]));
}

}  // namespace
}  // namespace quorvantel::wide::testing

#endif  // QV_LONG_DOUBLE_IS_X87
