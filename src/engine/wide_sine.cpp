// sin x rounded once to the extended format.
//
// The method, for 2^−32 ≤ |x| ≤ 2^31 (below, sin x rounds to x itself):
//
// 1. Reduction. x·64/π = j + r with j a whole number and |r| ≤ 1/2, so that
//    x = j·π/64 + y with y = r·π/64 and |y| ≤ π/128. The product x·64/π is
//    formed exactly in integers from x's 64-bit significand and the first
//    384 bits of 2/π; only j mod 128 is kept (sin has period 128 steps).
// 2. Symmetry. sin(x + π) = −sin x and sin(π − t) = sin t bring j into
//    0 to 32, with the signs of the result and of y adjusted.
// 3. Evaluation in fixed point, with a = j·π/64 and the table of sin a:
//    sin(a + y) = sin a · cos y + cos a · sin y, where cos a = sin(π/2 − a)
//    is another table entry; j = 0 leaves sin y and j = 32 leaves cos y.
//    sin y = y − y·z·S(z) and cos y = 1 − z·C(z) with z = y² ≤ (π/128)²,
//    where S(z) = 1/3! − z/5! + z²/7! − … and C(z) = 1/2! − z/4! + z²/6! − …
//    Every partial sum of S and C in their evaluation from the innermost
//    term outwards is positive and below 1, so plain unsigned fractions hold
//    them.
// 4. One rounding. The sum, normalised, is rounded to 64 bits. Its error is
//    bounded (below); when it lies too close to a midpoint for that bound to
//    decide the rounding, the whole computation is repeated with 256 bits.
//
// Why the reduction stays exact. x = m·2^(e−63) with m the 64-bit
// significand and e ≤ 31, so m·2^(e−63)·(64/π) = m·T·2^(e−442), where
// T = ⌊2^384·2/π⌋ and the bits of 2/π left out weigh less than
// m·2^(e−442) < 2^(e−378) ≤ 2^−347. The 448-bit product m·T is exact, so the
// reduced argument r is known to within 2^−347. It matters relative to r
// only when j is a multiple of 64 (x near a multiple of π, where the sine is
// ±sin y and as small as y): the continued fraction of π/2·2^(63−e), binade
// by binade (scripts/wide_sine_constants.py bound), shows that no
// 64-bit-significand number up to 2^32 lies closer than 2^−67.2 to a
// non-zero multiple of π/2, so |r| ≥ 2^−63 there (near 0 itself r is x·64/π,
// formed to 384 bits) and r keeps at least 283 correct bits, more than the
// 256-bit evaluation uses.
//
// Why the error bound holds (in units u of the last limb, 2^−128 or
// 2^−256). Each fixed-point product is truncated (error below 1 u), each
// table value and coefficient is off by less than 1 u, and the truncated
// series leave less than u/4 (TermsFor below). With |y| ≤ π/128 the errors
// of the inner terms are damped by z ≤ 2^−10.6, so S and C are each within
// 3 u, z·S and z·C within 3 u, and:
// - j = 0: y itself is within 6 u relative to its normalised value (the
//   reduced r and π/4 each truncated, their product truncated, then one
//   shift), so sin y = y − y·(z·S) is within 9 u, doubled at most by its
//   normalising shift of at most one bit: 18 u.
// - j = 32: cos y = 1 − z·C is within 3 u.
// - j = 1 to 31: sin a·cos y within 5 u, cos a·sin y within 6 u, the sum
//   within 11 u; the sum is at least sin(π/128) > 2^−6, so normalising shifts
//   it by at most 6 bits: 11 × 64 u < 2^10 u.
// kErrorBound, 2^12 u, leaves a factor of four above the largest of these.
// At 128 bits the rounding is then decided for all but a fraction of about
// 2^−51 of the arguments; the 256-bit evaluation decides all but about
// 2^−179, where its bits are rounded as they stand.

#include "engine/wide_sine.hpp"

#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>

#include "engine/wide_sine_constants.hpp"

namespace quorvantel::engine {

#if QV_WIDE_IS_NATIVE
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && sizeof(long double) >= 10,
              "the sine takes apart the x87 80-bit extended format");
static_assert(std::endian::native == std::endian::little,
              "the extended format's significand is read from its first eight bytes");
#endif

namespace wide_sine {
namespace {

__extension__ typedef unsigned __int128 Unsigned128;

// The exponent bias of the extended format.
constexpr int kBias = 16383;

// ---------------------------------------------------------------------------
// The extended format taken apart: |x| = significand × 2^(exponent − 63),
// the significand with its leading bit set for every normal number.

struct Parts {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

// The sign and biased exponent (the 16 bits above the significand) and the
// 64-bit significand of a wide value.
struct Fields {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

Fields FieldsOf(wide::Wide x) {
#if QV_WIDE_IS_NATIVE
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof x);
  Fields fields;
  std::memcpy(&fields.significand, bytes, sizeof fields.significand);
  std::memcpy(&fields.sign_exponent, bytes + 8, sizeof fields.sign_exponent);
  return fields;
#else
  return Fields{x.sign_exponent(), x.significand()};
#endif
}

Parts Decompose(wide::Wide x) {
  const Fields fields = FieldsOf(x);
  return Parts{(fields.sign_exponent & 0x8000) != 0, (fields.sign_exponent & 0x7FFF) - kBias,
               fields.significand};
}

wide::Wide Compose(const Parts& parts) {
  const auto sign_and_exponent =
      static_cast<std::uint16_t>((parts.negative ? 0x8000 : 0) | (parts.exponent + kBias));
  return wide::WideFromBits(sign_and_exponent, parts.significand);
}

// ---------------------------------------------------------------------------
// Fixed-point fractions. None of these can overflow where they are used;
// each use says why. They are forced inline: GCC otherwise keeps the
// 128-bit product out of line, which makes the whole sine half as fast.

template <std::size_t N>
[[gnu::always_inline]] inline Fraction<N> Add(const Fraction<N>& a, const Fraction<N>& b) {
  Fraction<N> sum;
  std::uint64_t carry = 0;
  for (std::size_t i = N; i-- > 0;) {
    const Unsigned128 t = Unsigned128{a[i]} + b[i] + carry;
    sum[i] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  return sum;
}

// a − b for a ≥ b.
template <std::size_t N>
[[gnu::always_inline]] inline Fraction<N> Subtract(const Fraction<N>& a, const Fraction<N>& b) {
  Fraction<N> difference;
  std::uint64_t borrow = 0;
  for (std::size_t i = N; i-- > 0;) {
    const std::uint64_t t = a[i] - b[i];
    const std::uint64_t next_borrow = (a[i] < b[i]) | (t < borrow);
    difference[i] = t - borrow;
    borrow = next_borrow;
  }
  return difference;
}

// 1 − a for a > 0, which is below 1.
template <std::size_t N>
[[gnu::always_inline]] inline Fraction<N> OneMinus(const Fraction<N>& a) {
  return Subtract(Fraction<N>{}, a);  // the borrow out of the top limb is the 1
}

// The product truncated to N limbs: less than one unit of the last limb
// below the exact product.
template <std::size_t N>
[[gnu::always_inline]] inline Fraction<N> Multiply(const Fraction<N>& a, const Fraction<N>& b) {
  if constexpr (N == 2) {
    // The same sum written out for the usual evaluation: the high halves of
    // the cross products, and the carry out of their low halves with the
    // high half of the lowest product.
    const Unsigned128 high = Unsigned128{a[0]} * b[0];
    const Unsigned128 cross1 = Unsigned128{a[0]} * b[1];
    const Unsigned128 cross2 = Unsigned128{a[1]} * b[0];
    const Unsigned128 low = Unsigned128{a[1]} * b[1];
    const Unsigned128 middle =
        (cross1 & ~std::uint64_t{0}) + (cross2 & ~std::uint64_t{0}) + (low >> 64);
    const Unsigned128 sum = high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    return Fraction<N>{static_cast<std::uint64_t>(sum >> 64), static_cast<std::uint64_t>(sum)};
  }
  std::array<std::uint64_t, 2 * N> product{};
  for (std::size_t i = N; i-- > 0;) {
    std::uint64_t carry = 0;
    for (std::size_t j = N; j-- > 0;) {
      const Unsigned128 t = Unsigned128{a[i]} * b[j] + product[i + j + 1] + carry;
      product[i + j + 1] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    product[i] = carry;
  }
  Fraction<N> high;
  for (std::size_t i = 0; i < N; ++i) high[i] = product[i];
  return high;
}

// The first N limbs of a fraction of M limbs shifted left by `bits`, with
// zeros shifted in (bits ≥ 0; everything shifted out is lost).
template <std::size_t N, std::size_t M>
[[gnu::always_inline]] inline Fraction<N> ShiftedLeft(const std::array<std::uint64_t, M>& a,
                                                      int bits) {
  if constexpr (N == 2 && M == 2) {
    if (bits >= 128) return Fraction<N>{};
    const Unsigned128 shifted = ((Unsigned128{a[0]} << 64) | a[1]) << bits;
    return Fraction<N>{static_cast<std::uint64_t>(shifted >> 64),
                       static_cast<std::uint64_t>(shifted)};
  }
  const auto limbs = static_cast<std::size_t>(bits / 64);
  const int rest = bits % 64;
  auto limb = [&](std::size_t i) -> std::uint64_t { return i < M ? a[i] : 0; };
  Fraction<N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t from = i + limbs;
    out[i] = rest == 0 ? limb(from) : (limb(from) << rest) | (limb(from + 1) >> (64 - rest));
  }
  return out;
}

// The fraction shifted right by `bits` ≥ 0, truncated.
template <std::size_t N>
[[gnu::always_inline]] inline Fraction<N> ShiftedRight(const Fraction<N>& a, int bits) {
  if constexpr (N == 2) {
    if (bits >= 128) return Fraction<N>{};
    const Unsigned128 shifted = ((Unsigned128{a[0]} << 64) | a[1]) >> bits;
    return Fraction<N>{static_cast<std::uint64_t>(shifted >> 64),
                       static_cast<std::uint64_t>(shifted)};
  }
  const auto limbs = static_cast<std::size_t>(bits / 64);
  const int rest = bits % 64;
  // Limbs above the first come in as zeros (i − limbs wraps to a huge index).
  auto limb = [&](std::size_t i) -> std::uint64_t { return i < N ? a[i] : 0; };
  Fraction<N> out;
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t from = i - limbs;
    out[i] = rest == 0 ? limb(from) : (limb(from) >> rest) | (limb(from - 1) << (64 - rest));
  }
  return out;
}

template <std::size_t M>
int LeadingZeros(const std::array<std::uint64_t, M>& a) {
  for (std::size_t i = 0; i < M; ++i) {
    if (a[i] != 0) return static_cast<int>(64 * i) + std::countl_zero(a[i]);
  }
  return static_cast<int>(64 * M);
}

template <std::size_t N, std::size_t M>
constexpr Fraction<N> Leading(const std::array<std::uint64_t, M>& a) {
  static_assert(N <= M);
  Fraction<N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
  return out;
}

// ---------------------------------------------------------------------------
// The series. With |y| ≤ π/128, z = y² stays below kLargestSquare.

constexpr double kLargestSquare = 6.03e-4;  // (π/128)² = 6.0239e-4, rounded up

// The number of terms of Σ (−1)^i z^i / (2i + first)! that S (first = 3) and
// C (first = 2) need at N limbs. The series alternate with falling terms, so
// after n terms the rest is below the next term, z^n / (2n + first)!; it is
// multiplied by z once more (y·z·S, z·C), and the result must lie within
// u/4 = 2^−(64N + 2).
constexpr int TermsFor(int limbs, int first) {
  double allowed = 0.25;
  for (int i = 0; i < 64 * limbs; ++i) allowed *= 0.5;
  int terms = 1;
  for (;; ++terms) {
    double rest = kLargestSquare;  // the extra factor z
    for (int i = 0; i < terms; ++i) rest *= kLargestSquare;
    for (int k = 2; k <= 2 * terms + first; ++k) rest /= k;
    if (rest < allowed) return terms;
  }
}

// 1/k! truncated to N limbs: 2^(64N) divided by 2, 3, …, k in turn, each
// quotient truncated. ⌊⌊a/b⌋/c⌋ = ⌊a/(b·c)⌋, so this is ⌊2^(64N)/k!⌋, less
// than one unit below 1/k!.
template <std::size_t N>
constexpr Fraction<N> InverseFactorial(int k) {
  Fraction<N> value{};
  value[0] = std::uint64_t{1} << 63;  // 1/2!
  for (std::uint64_t divisor = 3; divisor <= static_cast<std::uint64_t>(k); ++divisor) {
    Unsigned128 remainder = 0;
    for (std::size_t i = 0; i < N; ++i) {
      const Unsigned128 current = (remainder << 64) | value[i];
      value[i] = static_cast<std::uint64_t>(current / divisor);
      remainder = current % divisor;
    }
  }
  return value;
}

template <std::size_t N, int kFirst>
struct Series {
  static constexpr auto kTerms = static_cast<std::size_t>(TermsFor(static_cast<int>(N), kFirst));
  // The coefficients 1/(2i + first)!, i = 0 to kTerms − 1.
  static constexpr std::array<Fraction<N>, kTerms> kCoefficients = [] {
    std::array<Fraction<N>, kTerms> c{};
    for (std::size_t i = 0; i < kTerms; ++i)
      c[i] = InverseFactorial<N>(2 * static_cast<int>(i) + kFirst);
    return c;
  }();

  // c0 − z·(c1 − z·(c2 − …)): each inner value is at most its leading
  // coefficient, and z times it is below the coefficient before (the ratio
  // of neighbouring coefficients is at least 12, z below 2^−10), so every
  // subtraction stays positive.
  static Fraction<N> Of(const Fraction<N>& z) {
    Fraction<N> sum = kCoefficients[kTerms - 1];
    for (std::size_t i = kTerms - 1; i-- > 0;) sum = Subtract(kCoefficients[i], Multiply(z, sum));
    return sum;
  }
};

template <std::size_t N>
using SineSeries = Series<N, 3>;  // S(z) = 1/3! − z/5! + …
template <std::size_t N>
using CosineSeries = Series<N, 2>;  // C(z) = 1/2! − z/4! + …

// ---------------------------------------------------------------------------
// The reduced argument: sin x = ±sin(j·π/64 + y) with j in 0 to 32, where
// |y| ≤ π/128 is y_fraction × 2^(−y_exponent) with y_fraction normalised into
// [1/2, 1) (or zero when y is zero).

template <std::size_t N>
struct Reduced {
  bool negative;    // the sign of the whole result
  bool y_negative;  // the sign of y
  int step;         // j
  int y_exponent;
  Fraction<N> y_fraction;
};

template <std::size_t N>
Reduced<N> Reduce(const Parts& x) {
  Reduced<N> reduced{x.negative, false, 0, 0, {}};
  if (x.exponent < -6) {
    // |x| < 2^−6 < π/128: x is its own y, exactly.
    reduced.y_fraction[0] = x.significand;
    reduced.y_exponent = -(x.exponent + 1);
    return reduced;
  }

  // m·T, 448 bits, most significant limb first. |x|·64/π = m·T·2^(e−442).
  std::array<std::uint64_t, 7> product{};
  std::uint64_t carry = 0;
  for (int i = 5; i >= 0; --i) {
    const Unsigned128 t = Unsigned128{x.significand} * constants::kTwoOverPi[i] + carry;
    product[i + 1] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  product[0] = carry;

  // Shifted left by e + 6 (0 to 37) the binary point lies below the top
  // limb: `whole` is the integer part, `fraction` the 448 bits after it.
  const int shift = x.exponent + 6;
  std::uint64_t whole = shift == 0 ? 0 : product[0] >> (64 - shift);
  std::array<std::uint64_t, 7> fraction = ShiftedLeft<7>(product, shift);

  // To the nearest whole number: from a fraction of one half on, j is one
  // more and r = fraction − 1 is negative, |r| = 1 − fraction.
  if (fraction[0] >> 63) {
    whole += 1;
    fraction = OneMinus(fraction);
    reduced.y_negative = true;
  }
  int step = static_cast<int>(whole % 128);
  if (step >= 64) {  // sin(t + π) = −sin t
    step -= 64;
    reduced.negative = !reduced.negative;
  }
  if (step > 32) {  // sin(π − t) = sin t
    step = 64 - step;
    reduced.y_negative = !reduced.y_negative;
  }
  reduced.step = step;

  // |r| = r_fraction × 2^−zeros, then |y| = |r|·π/64 = r_fraction·(π/4)·2^−(zeros + 4),
  // where r_fraction·(π/4) lies in [0.39, 0.79) and needs at most one more shift.
  const int zeros = LeadingZeros(fraction);
  if (zeros == 64 * 7) return reduced;  // y = 0 (no argument comes this close)
  const Fraction<N> r_fraction = ShiftedLeft<N>(fraction, zeros);
  Fraction<N> y = Multiply(r_fraction, Leading<N>(constants::kPiOverFour));
  reduced.y_exponent = zeros + 4;
  if (!(y[0] >> 63)) {
    y = ShiftedLeft<N>(y, 1);
    reduced.y_exponent += 1;
  }
  reduced.y_fraction = y;
  return reduced;
}

template <std::size_t N>
Unrounded<N> Normalised(bool negative, int exponent, const Fraction<N>& value) {
  const int zeros = LeadingZeros(value);
  if (zeros == static_cast<int>(64 * N)) return Unrounded<N>{negative, 0, value};
  return Unrounded<N>{negative, exponent + zeros, ShiftedLeft<N>(value, zeros)};
}

}  // namespace

template <std::size_t N>
Unrounded<N> UnroundedSine(wide::Wide x) {
  const Reduced<N> reduced = Reduce<N>(Decompose(x));
  const Fraction<N>& y = reduced.y_fraction;

  // z = y², in absolute terms: y_fraction² shifted right by twice the exponent.
  const Fraction<N> z = ShiftedRight(Multiply(y, y), 2 * reduced.y_exponent);

  if (reduced.step == 0) {
    // sin y = y·(1 − z·S), kept relative to y: y is as small as the result.
    const Fraction<N> sine = Subtract(y, Multiply(y, Multiply(z, SineSeries<N>::Of(z))));
    return Normalised(reduced.negative != reduced.y_negative, reduced.y_exponent, sine);
  }

  const Fraction<N> cosine_rest = Multiply(z, CosineSeries<N>::Of(z));  // 1 − cos y
  if (reduced.step == 32) {
    if (LeadingZeros(cosine_rest) == static_cast<int>(64 * N)) {
      Fraction<N> one{};
      one[0] = std::uint64_t{1} << 63;
      return Unrounded<N>{reduced.negative, -1, one};
    }
    return Normalised(reduced.negative, 0, OneMinus(cosine_rest));
  }

  // sin a·cos y ± cos a·sin|y| for a = j·π/64, j in 1 to 31, in absolute
  // terms: a + y lies between π/128 and π/2 − π/128, so the result lies
  // between sin(π/128) and cos(π/128); it cannot reach 1, and the difference
  // stays positive.
  const Fraction<N> sine_a = Leading<N>(constants::kSineOfStep[reduced.step]);
  const Fraction<N> cosine_a = Leading<N>(constants::kSineOfStep[32 - reduced.step]);
  const Fraction<N> y_absolute = ShiftedRight(y, reduced.y_exponent);
  const Fraction<N> sine_y =
      Subtract(y_absolute, Multiply(y_absolute, Multiply(z, SineSeries<N>::Of(z))));
  const Fraction<N> first = Subtract(sine_a, Multiply(sine_a, cosine_rest));
  const Fraction<N> second = Multiply(cosine_a, sine_y);
  const Fraction<N> sum = reduced.y_negative ? Subtract(first, second) : Add(first, second);
  return Normalised(reduced.negative, 0, sum);
}

template <std::size_t N>
bool NearMidpoint(const Unrounded<N>& value) {
  // The bits below the 64-bit significand against one half of its last unit.
  Fraction<N - 1> rest;
  for (std::size_t i = 1; i < N; ++i) rest[i - 1] = value.significand[i];
  Fraction<N - 1> half{};
  half[0] = std::uint64_t{1} << 63;
  const bool above = (rest[0] >> 63) != 0;
  const Fraction<N - 1> distance = above ? Subtract(rest, half) : Subtract(half, rest);
  for (std::size_t i = 0; i + 2 < N; ++i) {
    if (distance[i] != 0) return false;
  }
  return distance[N - 2] <= kErrorBound;
}

template <std::size_t N>
wide::Wide Rounded(const Unrounded<N>& value) {
  std::uint64_t significand = value.significand[0];
  if (significand == 0) return wide::Wide{value.negative ? -0.0 : 0.0};
  int exponent = value.exponent;
  // Up when the rest is above one half, or exactly one half and the
  // significand odd.
  bool up = (value.significand[1] >> 63) != 0;
  if (up && (value.significand[1] << 1) == 0) {
    bool rest_is_half = true;
    for (std::size_t i = 2; i < N; ++i) rest_is_half = rest_is_half && value.significand[i] == 0;
    if (rest_is_half) up = (significand & 1) != 0;
  }
  if (up && ++significand == 0) {  // carried out of the significand: the next binade
    significand = std::uint64_t{1} << 63;
    exponent -= 1;
  }
  // |result| = significand × 2^(−64 − exponent) = significand × 2^((−1 − exponent) − 63).
  return Compose(Parts{value.negative, -1 - exponent, significand});
}

template Unrounded<2> UnroundedSine<2>(wide::Wide x);
template Unrounded<4> UnroundedSine<4>(wide::Wide x);
template bool NearMidpoint<2>(const Unrounded<2>& value);
template bool NearMidpoint<4>(const Unrounded<4>& value);
template wide::Wide Rounded<2>(const Unrounded<2>& value);
template wide::Wide Rounded<4>(const Unrounded<4>& value);

}  // namespace wide_sine

wide::Wide WideSine(wide::Wide x) {
  // Below 2^−32 in magnitude (zeros and subnormals included), sin x = x − x³/6 + …
  // lies between x and x − x³/6, within 2^−66·|x| of x, while the 64-bit
  // significands next to x lie at least 2^−64·|x| away from it on either side:
  // sin x rounds to x.
  if (wide_sine::Decompose(x).exponent < -32) return x;
  const wide_sine::Unrounded<2> narrow = wide_sine::UnroundedSine<2>(x);
  if (!wide_sine::NearMidpoint(narrow)) [[likely]]
    return wide_sine::Rounded(narrow);
  return wide_sine::Rounded(wide_sine::UnroundedSine<4>(x));
}

}  // namespace quorvantel::engine
