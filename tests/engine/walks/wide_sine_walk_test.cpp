// The engine's sine against the binary128 reference on sixteen million
// arguments of every kind the engine passes (a few turns, the unreduced
// first sine's binary32 values up to 2^31, any magnitude, and the neighbours
// of multiples of π/2), cut into blocks that the test runner spreads over
// its jobs.

#include <gtest/gtest.h>

#include "wide/wide.hpp"

// The reference is libquadmath's binary128 sine and the arguments are drawn
// as x87 long doubles: these tests need an x86 build, whichever wide type the
// engine computes in.
#if QV_LONG_DOUBLE_IS_X87

#include "engine/sine_reference.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {

constexpr int kBlocks = 32;
constexpr long kArgumentsPerBlock = 500000;

class SineWalk : public ::testing::TestWithParam<int> {};

TEST_P(SineWalk, AgreesWithTheReference) {
  const testing::Comparison result = testing::CompareRandomArguments(
      0x5EED0000 + static_cast<std::uint64_t>(GetParam()),
      static_cast<long>(quorvantel::testing::TheWalkSample().Share(kArgumentsPerBlock)));
  EXPECT_EQ(result.mismatches, 0) << "of " << result.compared;
  RecordProperty("compared", static_cast<int>(result.compared));
  RecordProperty("undecided", static_cast<int>(result.undecided));
}

INSTANTIATE_TEST_SUITE_P(ArgumentBlocks, SineWalk, ::testing::Range(0, kBlocks));

}  // namespace
}  // namespace quorvantel::engine

#endif  // QV_LONG_DOUBLE_IS_X87
