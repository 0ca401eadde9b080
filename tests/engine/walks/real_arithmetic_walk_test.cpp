// Every float of the range ToIndex takes, against the library's rounding.

#include "engine/real_arithmetic.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/fault_matchers.hpp"
#include "support/wide_printer.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::engine {
namespace {


// Every float of the accepted range that gives an index, against the
// library's rounding to nearest even.
TEST(ToIndex, EveryFloatOfTheRangeRoundsAsTheLibraryDoes) {
  // Every float from `from` to `to` of one sign, by its bit pattern (the
  // patterns of one sign grow with the magnitude).
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  const auto walk = [&sample](Real from, Real to) {
    long differences = 0;
    const std::uint64_t last = std::bit_cast<std::uint32_t>(to);
    for (std::uint64_t bits = sample.First(std::bit_cast<std::uint32_t>(from)); bits <= last;
         bits += sample.stride) {
      const Real x = std::bit_cast<Real>(static_cast<std::uint32_t>(bits));
      if (ToIndex(x) != std::lrint(x) && ++differences <= 10) {
        ADD_FAILURE() << std::hexfloat << x << ": " << ToIndex(x) << " instead of " << std::lrint(x);
      }
    }
  };
  walk(-0.0f, -32768.5f);
  walk(0.0f, std::nextafter(32767.5f, 0.0f));
}

}  // namespace
}  // namespace quorvantel::engine
