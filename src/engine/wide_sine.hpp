#pragma once
// The engine's own sine of a wide value: sin x rounded once, to nearest with
// ties to even, to the 64-bit significand of the extended format, for every
// argument the engine can pass (|x| ≤ 2^31). Nothing in it depends on how a
// C library rounds: the argument is reduced with integer arithmetic against a
// long table of the bits of 2/π, and the sine is summed in fixed point with
// 128 bits (256 bits when that is not enough to decide the rounding), so
// the one rounding at the end is the only one.
//
// The wide value (the native x87 long double or the software type) is only
// taken apart and put together again at the two ends (its sign, exponent and
// 64-bit significand); everything between is integer arithmetic on 64-bit
// limbs, which any platform has.

#include <array>
#include <cstdint>

#include "wide/wide.hpp"

namespace quorvantel::engine {

// sin x for finite x with |x| ≤ 2^31, rounded once to the extended format.
// Larger or non-finite arguments are the caller's to refuse (see Sine).
wide::Wide WideSine(wide::Wide x);

namespace wide_sine {

// An unsigned fixed-point fraction of N 64-bit limbs, most significant limb
// first: the value Σ limb[i] × 2^(−64 (i + 1)), in [0, 1).
template <std::size_t N>
using Fraction = std::array<std::uint64_t, N>;

// The sine before its rounding, (−1)^negative × significand × 2^(−exponent),
// with the significand normalised into [1/2, 1).
template <std::size_t N>
struct Unrounded {
  bool negative = false;
  int exponent = 0;
  Fraction<N> significand{};
};

// UnroundedSine<N> lies within this many units of the significand's last
// limb of the exact sine (the error budget is in wide_sine.cpp).
inline constexpr std::uint64_t kErrorBound = std::uint64_t{1} << 12;

// sin x computed with N-limb fractions, for 2^−32 ≤ |x| ≤ 2^31. Built for
// N = 2 (the usual evaluation) and N = 4 (the one for arguments whose sine
// lies too close to a rounding boundary for 128 bits to decide).
template <std::size_t N>
Unrounded<N> UnroundedSine(wide::Wide x);

// Whether the value lies within kErrorBound of a midpoint between two
// neighbouring 64-bit significands, so that its rounding is not decided.
template <std::size_t N>
bool NearMidpoint(const Unrounded<N>& value);

// The value rounded to nearest (ties to even) by its own bits.
template <std::size_t N>
wide::Wide Rounded(const Unrounded<N>& value);

}  // namespace wide_sine
}  // namespace quorvantel::engine
