#pragma once
// The arithmetic model of the engine: every named quantity is a binary32
// `Real`, every formula is evaluated in the 80-bit extended format (`Wide`)
// with each operation rounded on its own, and a value is rounded to binary32
// only where it is stored or handed to a helper. Overflowing stores, invalid
// operations and sines of huge arguments are faults, never silent results.
//
// Everything here is inline: these few operations are the inner loop of every
// conversion.

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"
#include "engine/real.hpp"
#include "engine/wide_sine.hpp"
#include "wide/wide.hpp"

namespace quorvantel::engine {

using Wide = wide::Wide;
using wide::WideAbs;
using wide::WideFloor;
using wide::WideIsInf;
using wide::WideIsNan;

static_assert(std::is_same_v<Wide, wide::SoftExtended> ||
                  (std::is_same_v<Wide, long double> && wide::kLongDoubleIsX87),
              "the engine needs the 64-bit-significand extended format");

// A constant that is not the binary32 (or binary64) value nearest its decimal
// form is given by its bit pattern; every other one is a literal
// (constants.hpp).
constexpr Wide Bits32(std::uint32_t bits) { return std::bit_cast<float>(bits); }
constexpr Wide Bits64(std::uint64_t bits) { return std::bit_cast<double>(bits); }

namespace detail {
// The smallest magnitude that rounds beyond the binary32 range: halfway
// between the largest binary32 value and 2^128, which rounds to even, 2^128.
inline constexpr Wide kFirstOverflowing = 0x1.ffffffp127;

// Slow side of Store: an infinity only stays one when the wide value already
// was infinite; a finite value rounding beyond the binary32 range overflows.
// A NaN can only come from an invalid operation (or a NaN fed in, whose first
// comparison would be one), which the model traps as an overflow too.
inline Real StoreOutOfRange(Wide wide, CallSite site) {
  if (WideIsInf(wide)) return wide::WideToFloat(wide);
  RaiseFault(error::kOverflow, site);
}
}  // namespace detail

// Rounds a wide value to binary32, to nearest with ties to even.
// The rounding itself tells whether the value stays in range: the check is
// on the binary32 result's exponent, not a second wide comparison.
[[gnu::always_inline]] inline Real Store(Wide wide, CallSite site = CallSite::Here()) {
  Real real;
  if (!wide::WideToFloatInRange(wide, real)) [[unlikely]] {
    return detail::StoreOutOfRange(wide, site);
  }
  return real;
}

// ⌊v⌋ of a wide value, exact. Below 2^62 in magnitude adding and removing
// 1.5 × 2^63 rounds v to a whole number in the wide format itself, which is
// much cheaper than the library call; the library handles the rest. The
// software type's own floor is cheaper still than that trick.
inline Wide FloorWide(Wide v) {
  if constexpr (!wide::kWideIsNative) return WideFloor(v);
  constexpr Wide kRoundingShift = 0x1.8p63;
  if (WideAbs(v) < 0x1p62) {
    if (v == 0) return v;  // keeps the sign of a zero, as floor does
    Wide whole = (v + kRoundingShift) - kRoundingShift;
    if (whole > v) whole -= 1;
    return whole;
  }
  return WideFloor(v);
}

// sin v in radians, rounded once to the wide format (wide_sine.hpp). Beyond
// 2^31 in magnitude (infinity included) the sine is an illegal function call.
inline Wide Sine(Wide v, CallSite site = CallSite::Here()) {
  constexpr Wide kLargestArgument = 0x1p31;
  if (!(WideAbs(v) <= kLargestArgument)) [[unlikely]] {
    RaiseFault(WideIsNan(v) ? error::kOverflow : error::kIllegalFunctionCall, site);
  }
  return WideSine(v);
}

// The factor of DegToRad: 0.01745329252 as a binary64, not the exact π/180.
inline constexpr Wide kDegreesToRadians = 0.01745329252;

// x × 0.01745329252, with x rounded to a Real first.
inline Wide DegToRad(Wide x, CallSite site = CallSite::Here()) {
  return static_cast<Wide>(Store(x, site)) * kDegreesToRadians;
}

// The greatest whole number not above x, with x rounded to a Real first.
inline Wide FloorReal(Wide x, CallSite site = CallSite::Here()) {
  return FloorWide(Store(x, site));
}

// The whole part of x toward zero, sign(x) × ⌊|x|⌋, with x rounded first.
inline Wide TruncReal(Wide x, CallSite site = CallSite::Here()) {
  const Wide real = Store(x, site);
  const Wide sign = real > 0 ? 1 : (real < 0 ? -1 : 0);
  return sign * FloorWide(WideAbs(real));
}

// x − ⌊q⌋ × y with the quotient q = x ÷ y rounded to a Real before the floor.
// A quotient just below a whole number rounds up to it, which leaves a small
// negative result; that belongs to the engine's results and is kept.
inline Wide ModReal(Wide x, Wide y, CallSite site = CallSite::Here()) {
  const Wide real_x = Store(x, site);
  const Wide real_y = Store(y, site);
  const Wide quotient = Store(real_x / real_y, site);
  const Wide whole = FloorWide(quotient);
  return real_x - whole * real_y;
}

// A Real used as a table index: rounded to nearest (ties to even) into a
// 16-bit signed integer; a value outside that range is an invalid operation.
// The rounding is done on integers, without the maths library: the whole part
// toward zero is exact, and so is the fraction x minus it (the fraction's bits
// are the low bits of x), which then decides the step away from zero.
inline int ToIndex(Real x, CallSite site = CallSite::Here()) {
  if (!(x >= -32768.5f && x <= 32767.5f)) RaiseFault(error::kOverflow, site);
  const int toward_zero = static_cast<int>(x);
  const Real fraction = x - static_cast<Real>(toward_zero);
  const bool odd = (toward_zero & 1) != 0;
  int whole = toward_zero;
  if (fraction > 0.5f || (fraction == 0.5f && odd)) ++whole;
  if (fraction < -0.5f || (fraction == -0.5f && odd)) --whole;
  if (whole < -32768 || whole > 32767) RaiseFault(error::kOverflow, site);
  return whole;
}

}  // namespace quorvantel::engine
