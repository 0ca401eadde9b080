// The long walks: the random comparisons with the x87 unit at a hundred
// million operands per operation (ten million in unoptimized or sanitized
// builds; QV_WIDE_WALK_COUNT sets another count, a thinned walk takes its
// share of it), and every binary32 value
// through both conversions. They take minutes, so they belong with the
// exhaustive tests; each operation is a test of its own so that they run
// side by side.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "wide/walks.hpp"
#include "support/walk_sample.hpp"

#if QV_LONG_DOUBLE_IS_X87

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_WIDE_TEST_SANITIZED 1
#endif
#endif
#ifndef QV_WIDE_TEST_SANITIZED
#define QV_WIDE_TEST_SANITIZED 0
#endif

namespace quorvantel::wide::testing {
namespace {

std::uint64_t WalkCount() {
  if (const char* given = std::getenv("QV_WIDE_WALK_COUNT"); given != nullptr && *given != '\0') {
    return std::strtoull(given, nullptr, 10);
  }
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && !QV_WIDE_TEST_SANITIZED
  return quorvantel::testing::TheWalkSample().Share(100'000'000);
#else
  return quorvantel::testing::TheWalkSample().Share(10'000'000);
#endif
}

class SoftExtendedLongWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(X87RoundsToNearestAt64Bits()); }
};

// Seeds apart from the quick tests', so that the long walks add operands.
TEST_F(SoftExtendedLongWalk, Additions) { WalkBinary(BinaryOperations()[0], WalkCount(), 101); }
TEST_F(SoftExtendedLongWalk, Subtractions) { WalkBinary(BinaryOperations()[1], WalkCount(), 102); }
TEST_F(SoftExtendedLongWalk, Multiplications) {
  WalkBinary(BinaryOperations()[2], WalkCount(), 103);
}
TEST_F(SoftExtendedLongWalk, Divisions) { WalkBinary(BinaryOperations()[3], WalkCount(), 104); }
TEST_F(SoftExtendedLongWalk, Comparisons) { WalkComparisons(WalkCount() / 4, 105); }
TEST_F(SoftExtendedLongWalk, ConversionsToFloat) { WalkToFloat(WalkCount(), 106); }
TEST_F(SoftExtendedLongWalk, ConversionsToDouble) { WalkToDouble(WalkCount(), 107); }
TEST_F(SoftExtendedLongWalk, ConversionsFromFloatAndDouble) { WalkFromBinary(WalkCount(), 108); }
TEST_F(SoftExtendedLongWalk, IntegerConversions) { WalkIntegers(WalkCount() / 4, 109); }
TEST_F(SoftExtendedLongWalk, FloorLdexpFrexp) { WalkHelpers(WalkCount() / 4, 110); }

// Every binary32 bit pattern, in sixteen blocks: into the wide format as the
// unit loads it, and back, where a value that came in exactly goes out as the
// same float (a NaN quieted).
class EveryFloat : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(EveryFloat, ConvertsInAndOutAsTheUnitDoes) {
  ASSERT_TRUE(X87RoundsToNearestAt64Bits());
  Mismatches mismatches("every float, block " + std::to_string(GetParam()));
  const std::uint64_t first = std::uint64_t{GetParam()} << 28;
  const std::uint64_t last = first | 0x0FFFFFFFu;
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  for (std::uint64_t step = sample.First(first); step <= last; step += sample.stride) {
    const auto bits = static_cast<std::uint32_t>(step);
    const auto f = std::bit_cast<float>(bits);
    const Soft in = f;
    // Kept from the compiler's sight, which would take the float back as it
    // was instead of storing the quieted NaN that the unit stores.
    long double native = f;
    __asm__ volatile("" : "+m"(native));
    if (!SameBits(in, SoftOf(native))) {
      mismatches.Add("float " + std::to_string(bits) + " came in as " + Hex(in));
    }
    const auto out = std::bit_cast<std::uint32_t>(ToFloat(in));
    if (out != std::bit_cast<std::uint32_t>(static_cast<float>(native))) {
      mismatches.Add("float " + std::to_string(bits) + " went out as " + std::to_string(out));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, EveryFloat, ::testing::Range(0u, 16u));

}  // namespace
}  // namespace quorvantel::wide::testing

#endif  // QV_LONG_DOUBLE_IS_X87
