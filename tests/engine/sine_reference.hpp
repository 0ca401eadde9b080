#pragma once
// The engine's sine against a slow reference: libquadmath's binary128 sine
// (113-bit significand, within one unit of its last place) rounded once to
// the extended format, and the arguments to try it on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>

#include "engine/wide_sine.hpp"
#include "support/wide_printer.hpp"
#include "wide/wide.hpp"

// From libquadmath (GCC's; Clang does not see GCC's quadmath.h but links
// the same library).
extern "C" __float128 sinq(__float128) noexcept;

static_assert(quorvantel::wide::kLongDoubleIsX87,
              "the sine's reference tests draw their arguments as x87 long doubles");

#if !QV_WIDE_IS_NATIVE
// With the software wide type, the tests still draw their arguments and
// compare their results as x87 long doubles: these take the sine's values
// across, bit for bit.
namespace quorvantel::engine {

inline wide::Wide WideOf(long double x) {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof sign_exponent);
  return wide::SoftExtended::FromBits(sign_exponent, significand);
}

inline long double LongDoubleOf(wide::Wide x) {
  return wide::WideFromBits<long double>(x.sign_exponent(), x.significand());
}

inline long double WideSine(long double x) { return LongDoubleOf(WideSine(WideOf(x))); }

namespace wide_sine {
template <std::size_t N>
Unrounded<N> UnroundedSine(long double x) {
  return UnroundedSine<N>(WideOf(x));
}
}  // namespace wide_sine

}  // namespace quorvantel::engine
#endif

namespace quorvantel::engine::testing {

using Binary128 = __float128;

inline Binary128 Magnitude(Binary128 v) { return v < 0 ? -v : v; }

// Bit for bit, so that the sign of a zero counts.
inline bool SameWide(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
#if !QV_WIDE_IS_NATIVE
inline bool SameWide(wide::Wide a, long double b) { return SameWide(LongDoubleOf(a), b); }
#endif

// sin x in binary128 rounded once to the extended format, or nothing when
// the binary128 value lies so close to a midpoint between two extended
// values (within 2^−104 of its size, 256 times its own error) that its
// rounding is not decided by it.
inline std::optional<long double> ReferenceSine(long double x) {
  const Binary128 value = sinq(x);
  const long double rounded = static_cast<long double>(value);
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // The midpoints either side: the sums of two extended values are exact.
  const Binary128 below = (Binary128{rounded} + std::nextafter(rounded, -kInfinity)) / 2;
  const Binary128 above = (Binary128{rounded} + std::nextafter(rounded, kInfinity)) / 2;
  const Binary128 margin = Magnitude(value) * Binary128{0x1p-104L};
  if (value != 0 && (Magnitude(value - below) <= margin || Magnitude(value - above) <= margin)) {
    return std::nullopt;
  }
  return rounded;
}

// π to 128 bits (the first two 64-bit limbs of its binary expansion),
// rounded to binary128.
inline const Binary128 kPi =
    Binary128{0xC90FDAA22168C234p-62L} + Binary128{0xC4C6628B80DC1CD1p-126L};

// The kinds of argument the comparisons draw, in turn.
enum class ArgumentKind {
  kFewTurns,         // |x| < 32 with all 64 bits, as the periodic terms of a new moon pass
  kFirstSine,        // binary32 values up to 2^31, as the unreduced first sine passes
  kAnyMagnitude,     // any 64-bit significand, binades 2^−40 to 2^30
  kNearQuarterTurn,  // within a few units of a multiple of π/2 up to 2^31
};
inline constexpr int kArgumentKinds = 4;

inline long double RandomArgument(std::mt19937_64& random, ArgumentKind kind) {
  const bool negative = (random() & 1) != 0;
  long double magnitude = 0;
  switch (kind) {
    case ArgumentKind::kFewTurns:
      magnitude = std::ldexp(static_cast<long double>(random() >> 1), -58);
      break;
    case ArgumentKind::kFirstSine: {
      const auto exponent = static_cast<int>(random() % 51) - 20;  // binades 2^−20 to 2^30
      const auto significand = static_cast<float>((random() >> 40) | (std::uint64_t{1} << 23));
      magnitude = std::ldexp(static_cast<long double>(significand), exponent - 23);
      break;
    }
    case ArgumentKind::kAnyMagnitude: {
      const auto exponent = static_cast<int>(random() % 71) - 40;
      magnitude =
          std::ldexp(static_cast<long double>(random() | (std::uint64_t{1} << 63)), exponent - 63);
      break;
    }
    case ArgumentKind::kNearQuarterTurn: {
      const std::uint64_t multiple = 1 + random() % 1367130550;  // up to 2^31 ÷ (π/2)
      magnitude = static_cast<long double>(Binary128(multiple) * kPi / 2);
      const long double towards = (random() & 1) != 0 ? 0.0L : 0x1p32L;
      for (auto steps = random() % 9; steps > 0; --steps)
        magnitude = std::nextafter(magnitude, towards);
      if (magnitude > 0x1p31L) magnitude = 0x1p31L;
      break;
    }
  }
  return negative ? -magnitude : magnitude;
}

// Compares WideSine with the reference on `count` arguments drawn from the
// seed, the kinds in turn. Returns the number that differ; names the first
// few. Arguments whose reference is undecided are counted apart.
struct Comparison {
  long compared = 0;
  long mismatches = 0;
  long undecided = 0;
};

inline void CompareOne(long double x, Comparison& result) {
  const std::optional<long double> expected = ReferenceSine(x);
  if (!expected) {
    ++result.undecided;
    return;
  }
  ++result.compared;
  const long double actual = WideSine(x);
  if (!SameWide(actual, *expected) && ++result.mismatches <= 10) {
    ADD_FAILURE() << std::hexfloat << "sin " << x << ": " << actual << ", reference " << *expected;
  }
}

inline Comparison CompareRandomArguments(std::uint64_t seed, long count) {
  std::mt19937_64 random(seed);
  Comparison result;
  for (long i = 0; i < count; ++i) {
    CompareOne(RandomArgument(random, static_cast<ArgumentKind>(i % kArgumentKinds)), result);
  }
  return result;
}

}  // namespace quorvantel::engine::testing
