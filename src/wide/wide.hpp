#pragma once
// Wide: the format the engine and the number layer evaluate their formulas
// in, the x87 extended format (64-bit significand, 15-bit exponent, each
// operation rounded once to nearest with ties to even).
//
// It is the native long double where that is the x87 format, and the software
// SoftExtended everywhere else, or wherever the build asks for it with
// QV_SOFT_WIDE; both give the same bits for every operation. Besides + − × ÷,
// the comparisons and the conversions from float, double and integers (which
// both types have), the code applies the functions below to wide values: one
// overload for each type, so that the same code compiles against either.
//
// The native type is only the x87 format when the unit's precision control is
// at 64 bits and its rounding to nearest, which is how x86-64 systems start
// every program and which nothing in the program changes.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "wide/soft_extended.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define QV_LONG_DOUBLE_IS_X87 1
#else
#define QV_LONG_DOUBLE_IS_X87 0
#endif

#if QV_LONG_DOUBLE_IS_X87 && !(defined(QV_SOFT_WIDE) && QV_SOFT_WIDE)
#define QV_WIDE_IS_NATIVE 1
#else
#define QV_WIDE_IS_NATIVE 0
#endif

namespace quorvantel::wide {

inline constexpr bool kLongDoubleIsX87 = QV_LONG_DOUBLE_IS_X87;
inline constexpr bool kWideIsNative = QV_WIDE_IS_NATIVE;

#if QV_WIDE_IS_NATIVE
using Wide = long double;
#else
using Wide = SoftExtended;
#endif

// ---- The native type (any long double; the program uses it only where it
// is the x87 format).

inline long double WideAbs(long double v) { return std::fabs(v); }
inline long double WideFloor(long double v) { return std::floor(v); }
inline bool WideIsNan(long double v) { return std::isnan(v); }
inline bool WideIsInf(long double v) { return std::isinf(v); }
inline bool WideSignBit(long double v) { return std::signbit(v); }
inline float WideToFloat(long double v) { return static_cast<float>(v); }
inline double WideToDouble(long double v) { return static_cast<double>(v); }
inline long double WideLdexp(long double v, int n) { return std::ldexp(v, n); }
inline long double WideFrexp(long double v, int* exponent) { return std::frexp(v, exponent); }

// Toward zero and to nearest even into 64 bits; a NaN or a value out of range
// gives the smallest integer, as the x87 unit's integer indefinite.
inline std::int64_t WideTruncToInt64(long double v) {
  if (!(v >= -0x1p63L && v < 0x1p63L)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}
inline std::int64_t WideRoundToInt64(long double v) {
  if (!(v >= -0x1p63L && v < 0x1p63L)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::llrint(v));
}

// ---- The software type.

constexpr SoftExtended WideAbs(SoftExtended v) { return Abs(v); }
constexpr SoftExtended WideFloor(SoftExtended v) { return Floor(v); }
constexpr bool WideIsNan(SoftExtended v) { return IsNan(v); }
constexpr bool WideIsInf(SoftExtended v) { return IsInf(v); }
constexpr bool WideSignBit(SoftExtended v) { return SignBit(v); }
constexpr float WideToFloat(SoftExtended v) { return ToFloat(v); }
constexpr double WideToDouble(SoftExtended v) { return ToDouble(v); }
constexpr SoftExtended WideLdexp(SoftExtended v, int n) { return Ldexp(v, n); }
constexpr SoftExtended WideFrexp(SoftExtended v, int* exponent) { return Frexp(v, exponent); }
constexpr std::int64_t WideTruncToInt64(SoftExtended v) { return TruncToInt64(v); }
constexpr std::int64_t WideRoundToInt64(SoftExtended v) { return RoundToInt64(v); }

// ---- For both types.

// Rounds v to binary32 into `rounded`; true when that is a finite value,
// false when v rounds beyond the binary32 range or is an infinity or a NaN.
// (A float is infinite or a NaN exactly when its exponent field is all ones.)
template <typename W>
requires std::is_same_v<W, long double> || std::is_same_v<W, SoftExtended>
[[gnu::always_inline]] constexpr bool WideToFloatInRange(W v, float& rounded) {
  rounded = WideToFloat(v);
  return (std::bit_cast<std::uint32_t>(rounded) & 0x7F800000u) != 0x7F800000u;
}

// ---- Values given by their fields.

// The value with this sign and biased exponent (the 16 bits above the
// significand in memory) and this 64-bit significand, in either type.
template <typename W = Wide>
constexpr W WideFromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  if constexpr (std::is_same_v<W, SoftExtended>) {
    return SoftExtended::FromBits(sign_exponent, significand);
  } else {
    static_assert(std::is_same_v<W, long double> && kLongDoubleIsX87,
                  "fields make a native value only in the x87 format");
#if QV_LONG_DOUBLE_IS_X87
    struct Layout {
      std::uint64_t significand;
      std::uint16_t sign_exponent;
      unsigned char padding[sizeof(long double) - 10];
    };
    return std::bit_cast<long double>(Layout{significand, sign_exponent, {}});
#endif
  }
}

}  // namespace quorvantel::wide
