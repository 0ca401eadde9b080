#pragma once
// SoftExtended: the x87 unit's 80-bit extended format computed with integers,
// for builds whose long double is some other format (or that ask for it).
//
// A value is a sign, a 15-bit exponent biased by 16383 and a 64-bit
// significand whose top bit is the explicit integer bit, laid out as the unit
// stores it. Every operation rounds its exact result once, to nearest with
// ties to even at 64 bits, which is what the unit does with its precision
// control at 64 bits and its exceptions masked:
//
// - results below the normal range are denormalized before they are rounded
//   (extended subnormals), results beyond it are infinities;
// - zeros keep their signs as there (x − x is +0);
// - an invalid operation (∞ − ∞, 0 × ∞, 0 ÷ 0, ∞ ÷ ∞) gives the unit's
//   default NaN: negative, quiet, no payload;
// - a NaN operand comes back quieted; of two NaNs the quiet one wins over a
//   signalling one, otherwise the larger significand, the positive one when
//   the significands are equal;
// - the encodings the unit no longer accepts (unnormals, pseudo-infinities,
//   pseudo-NaNs) make any operation invalid and compare unordered;
//   pseudo-denormals are read by their value and come out normalized.
//
// Conversions from binary32, binary64 and integers of up to 64 bits are
// exact. Conversions to binary32 and binary64 round once, straight from the
// 64-bit significand, with the target's subnormals and overflow to infinity.
// Conversions to integers truncate or round to nearest even; a NaN or a value
// out of range gives the unit's integer indefinite (the smallest integer).
//
// When both operands are normal the operations are short inline code on one
// 128-bit sum, product or quotient; everything else takes the slower paths
// further down. Nothing allocates or throws.

#include <bit>
#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

namespace quorvantel::wide {

namespace detail {

__extension__ typedef unsigned __int128 Uint128;
__extension__ typedef __int128 Int128;

// The types a SoftExtended is made from implicitly: each converts exactly.
template <typename T>
concept ExactSource = std::same_as<T, float> || std::same_as<T, double> ||
    (std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8);

constexpr int CountLeadingZeros(Uint128 v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// v >> shift, with every bit shifted out ORed into the lowest bit that stays.
constexpr Uint128 ShiftRightJamming(Uint128 v, int shift) {
  if (shift <= 0) return v;
  if (shift >= 128) return v != 0 ? 1 : 0;
  const bool lost = (v << (128 - shift)) != 0;
  return (v >> shift) | (lost ? 1 : 0);
}

// (high × 2^64 + low) ÷ divisor, with high below divisor so that the quotient
// fits 64 bits; the remainder goes to `remainder`. The portable form is what
// constant evaluation and processors without a 128-by-64-bit division use.
constexpr std::uint64_t DivideWordsPortable(std::uint64_t high, std::uint64_t low,
                                            std::uint64_t divisor, std::uint64_t& remainder) {
  const Uint128 dividend = (Uint128{high} << 64) | low;
  remainder = static_cast<std::uint64_t>(dividend % divisor);
  return static_cast<std::uint64_t>(dividend / divisor);
}

[[gnu::always_inline]] inline std::uint64_t DivideWordsNative(std::uint64_t high, std::uint64_t low,
                                                              std::uint64_t divisor,
                                                              std::uint64_t& remainder) {
#if defined(__x86_64__)
  std::uint64_t quotient;
  __asm__("divq %[divisor]"
          : "=a"(quotient), "=d"(remainder)
          : [divisor] "r"(divisor), "a"(low), "d"(high)
          : "cc");
  return quotient;
#else
  return DivideWordsPortable(high, low, divisor, remainder);
#endif
}

constexpr std::uint64_t DivideWords(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                    std::uint64_t& remainder) {
  if (std::is_constant_evaluated()) return DivideWordsPortable(high, low, divisor, remainder);
  return DivideWordsNative(high, low, divisor, remainder);
}

// The high word of m rounded on its low word to nearest, ties to even: adding
// just under one half (exactly one half when the high word is odd) carries
// into the high word exactly when it rounds up. All ones rounding up wraps
// to 0.
constexpr std::uint64_t RoundHigh(Uint128 m) {
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return static_cast<std::uint64_t>((m + (0x7FFFFFFFFFFFFFFFu + (high & 1))) >> 64);
}

}  // namespace detail

class SoftExtended {
 public:
  static constexpr int kExponentBias = 16383;
  static constexpr int kExponentMask = 0x7FFF;  // also the exponent of infinities and NaNs
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  // +0.
  constexpr SoftExtended() noexcept = default;

  // The exact value of a float, a double or an integer of up to 64 bits.
  template <detail::ExactSource T>
  // Implicit, as the built-in conversions to long double are.
  constexpr SoftExtended(T value) noexcept : SoftExtended(Convert(value)) {}

  // The value with these fields: the sign and exponent as the 16 bits above
  // the significand.
  static constexpr SoftExtended FromBits(std::uint16_t sign_exponent,
                                         std::uint64_t significand) noexcept {
    return SoftExtended(sign_exponent, significand);
  }

  // words × 2^power_of_two rounded once, for an integer given as 64-bit words,
  // least significant first.
  static constexpr SoftExtended FromWords(std::span<const std::uint64_t> words,
                                          int power_of_two) noexcept;

  static constexpr SoftExtended Infinity(bool negative = false) noexcept {
    return SoftExtended(Field(negative, kExponentMask), kIntegerBit);
  }
  static constexpr SoftExtended DefaultNan() noexcept {
    return SoftExtended(kSignBit | kExponentMask, kIntegerBit | kQuietBit);
  }

  constexpr std::uint16_t sign_exponent() const noexcept { return sign_exponent_; }
  constexpr std::uint64_t significand() const noexcept { return significand_; }
  constexpr int biased_exponent() const noexcept { return sign_exponent_ & kExponentMask; }
  constexpr bool negative() const noexcept { return (sign_exponent_ & kSignBit) != 0; }

  // Rounded once to nearest even; NaNs stay NaNs, keeping what of their
  // payload fits.
  explicit constexpr operator float() const noexcept;
  explicit constexpr operator double() const noexcept;
  // Toward zero, as a cast does; the integer indefinite when out of range.
  template <std::signed_integral T>
  explicit constexpr operator T() const noexcept;

  friend constexpr SoftExtended operator-(SoftExtended x) noexcept {
    return SoftExtended(x.sign_exponent_ ^ kSignBit, x.significand_);
  }
  friend constexpr SoftExtended operator+(SoftExtended x) noexcept { return x; }

  [[gnu::always_inline]] friend constexpr SoftExtended operator+(SoftExtended a,
                                                                 SoftExtended b) noexcept {
    if (BothNormal(a, b)) [[likely]] {
      return AddFinite(a.negative(), a.biased_exponent(), a.significand_, b.negative(),
                       b.biased_exponent(), b.significand_);
    }
    return AddSpecial(a, b, false);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator-(SoftExtended a,
                                                                 SoftExtended b) noexcept {
    if (BothNormal(a, b)) [[likely]] {
      return AddFinite(a.negative(), a.biased_exponent(), a.significand_, !b.negative(),
                       b.biased_exponent(), b.significand_);
    }
    return AddSpecial(a, b, true);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator*(SoftExtended a,
                                                                 SoftExtended b) noexcept {
    if (BothNormal(a, b)) [[likely]] {
      return MultiplyFinite(a.negative() != b.negative(), a.biased_exponent(), a.significand_,
                            b.biased_exponent(), b.significand_);
    }
    return MultiplySpecial(a, b);
  }
  [[gnu::always_inline]] friend constexpr SoftExtended operator/(SoftExtended a,
                                                                 SoftExtended b) noexcept {
    if (BothNormal(a, b)) [[likely]] {
      return DivideFinite(a.negative() != b.negative(), a.biased_exponent(), a.significand_,
                          b.biased_exponent(), b.significand_);
    }
    return DivideSpecial(a, b);
  }

  constexpr SoftExtended& operator+=(SoftExtended b) noexcept { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) noexcept { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) noexcept { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) noexcept { return *this = *this / b; }

  // Comparisons by value: −0 equals +0, a NaN or an unsupported encoding is
  // unordered with everything (every comparison but != is false).
  [[gnu::always_inline]] friend constexpr bool operator==(SoftExtended a, SoftExtended b) noexcept {
    if (BothKeyed(a, b)) [[likely]]
      return SignedKey(a) == SignedKey(b);
    return Compare(a, b) == Order::kEqual;
  }
  friend constexpr bool operator!=(SoftExtended a, SoftExtended b) noexcept { return !(a == b); }
  [[gnu::always_inline]] friend constexpr bool operator<(SoftExtended a, SoftExtended b) noexcept {
    if (BothKeyed(a, b)) [[likely]]
      return SignedKey(a) < SignedKey(b);
    return Compare(a, b) == Order::kLess;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) noexcept { return b < a; }
  [[gnu::always_inline]] friend constexpr bool operator<=(SoftExtended a, SoftExtended b) noexcept {
    if (BothKeyed(a, b)) [[likely]]
      return SignedKey(a) <= SignedKey(b);
    const Order order = Compare(a, b);
    return order == Order::kLess || order == Order::kEqual;
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) noexcept { return b <= a; }

  friend constexpr bool IsNan(SoftExtended x) noexcept {
    const Kind kind = KindOf(x);
    return kind == Kind::kNan || kind == Kind::kUnsupported;
  }
  friend constexpr bool IsInf(SoftExtended x) noexcept { return KindOf(x) == Kind::kInfinity; }
  friend constexpr bool IsFinite(SoftExtended x) noexcept {
    const Kind kind = KindOf(x);
    return kind == Kind::kZero || kind == Kind::kFinite;
  }
  friend constexpr bool SignBit(SoftExtended x) noexcept { return x.negative(); }

  // |x|: the sign bit cleared, nothing else changed.
  friend constexpr SoftExtended Abs(SoftExtended x) noexcept {
    return SoftExtended(x.sign_exponent_ & kExponentMask, x.significand_);
  }

  // ⌊x⌋, exact; −0 stays −0, a NaN comes back quieted.
  [[gnu::always_inline]] friend constexpr SoftExtended Floor(SoftExtended x) noexcept {
    const int power = x.biased_exponent() - kExponentBias;
    if (IsNormal(x) && power >= 0 && power < 63) [[likely]] {
      const int fraction_bits = 63 - power;
      const std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
      const std::uint64_t whole = x.significand_ & ~fraction_mask;
      if (!x.negative() || whole == x.significand_) return SoftExtended(x.sign_exponent_, whole);
      // Negative with a fraction: one more in magnitude, which can carry
      // into the next binade.
      const std::uint64_t up = whole + (std::uint64_t{1} << fraction_bits);
      if (up == 0)
        return SoftExtended(static_cast<std::uint16_t>(x.sign_exponent_ + 1), kIntegerBit);
      return SoftExtended(x.sign_exponent_, up);
    }
    return FloorSpecial(x);
  }

  // x × 2^n rounded once (exact unless the result leaves the normal range).
  friend constexpr SoftExtended Ldexp(SoftExtended x, int n) noexcept;

  // The fraction f in [0.5, 1) and the exponent e with x = f × 2^e; a zero,
  // an infinity or a NaN comes back as it is (a NaN quieted) with e = 0.
  friend constexpr SoftExtended Frexp(SoftExtended x, int* exponent) noexcept;

  // To a 64-bit integer toward zero, or to nearest with ties to even; a NaN
  // or a value outside the 64-bit range gives the integer indefinite.
  friend constexpr std::int64_t TruncToInt64(SoftExtended x) noexcept;
  friend constexpr std::int64_t RoundToInt64(SoftExtended x) noexcept;

  friend constexpr float ToFloat(SoftExtended x) noexcept;
  friend constexpr double ToDouble(SoftExtended x) noexcept;

 private:
  // A finite nonzero value as significand × 2^(exponent − bias − 63) with the
  // significand's top bit set; the exponent is below 1 for subnormals.
  struct Finite {
    std::uint64_t significand;
    int exponent;
  };

  enum class Kind { kZero, kFinite, kInfinity, kNan, kUnsupported };
  enum class Order { kLess, kEqual, kGreater, kUnordered };

  static constexpr std::int64_t kIntegerIndefinite = std::numeric_limits<std::int64_t>::min();

  constexpr SoftExtended(std::uint16_t sign_exponent, std::uint64_t significand) noexcept
      : significand_(significand), sign_exponent_(sign_exponent) {}

  static constexpr std::uint16_t Field(bool negative, int exponent) noexcept {
    return static_cast<std::uint16_t>((negative ? kSignBit : 0) | exponent);
  }
  static constexpr SoftExtended Zero(bool negative) noexcept {
    return SoftExtended(Field(negative, 0), 0);
  }

  // Normal: an exponent from 1 to 32766 and the integer bit set.
  static constexpr bool IsNormal(SoftExtended x) noexcept {
    return static_cast<unsigned>(x.biased_exponent() - 1) < unsigned{kExponentMask - 1} &&
           (x.significand_ & kIntegerBit) != 0;
  }
  static constexpr bool BothNormal(SoftExtended a, SoftExtended b) noexcept {
    return IsNormal(a) && IsNormal(b);
  }

  // Normal, subnormal or zero: the values whose SignedKey orders them (both
  // zeros have the key 0). Infinities, NaNs and the odd encodings are not.
  static constexpr bool IsKeyed(SoftExtended x) noexcept {
    const bool normal_exponent =
        static_cast<unsigned>(x.biased_exponent() - 1) < unsigned{kExponentMask - 1};
    return normal_exponent == ((x.significand_ & kIntegerBit) != 0) &&
           x.biased_exponent() != kExponentMask;
  }
  static constexpr bool BothKeyed(SoftExtended a, SoftExtended b) noexcept {
    return IsKeyed(a) && IsKeyed(b);
  }

  static constexpr Kind KindOf(SoftExtended x) noexcept {
    const int exponent = x.biased_exponent();
    if (exponent == 0) return x.significand_ == 0 ? Kind::kZero : Kind::kFinite;
    if ((x.significand_ & kIntegerBit) == 0) return Kind::kUnsupported;
    if (exponent == kExponentMask) {
      return x.significand_ == kIntegerBit ? Kind::kInfinity : Kind::kNan;
    }
    return Kind::kFinite;
  }

  // For a value of kind kFinite.
  static constexpr Finite Unpack(SoftExtended x) noexcept {
    const int exponent = x.biased_exponent();
    if (exponent != 0) return {x.significand_, exponent};
    const int shift = std::countl_zero(x.significand_);
    return {x.significand_ << shift, 1 - shift};
  }

  // A pseudo-denormal (exponent 0, integer bit set) is the normal number of
  // exponent 1 with the same significand.
  static constexpr SoftExtended Canonical(SoftExtended x) noexcept {
    if (x.biased_exponent() == 0 && (x.significand_ & kIntegerBit) != 0) {
      return SoftExtended(x.sign_exponent_ | 1, x.significand_);
    }
    return x;
  }

  static constexpr SoftExtended Quiet(SoftExtended x) noexcept {
    return SoftExtended(x.sign_exponent_, x.significand_ | kQuietBit);
  }

  // The NaN an operation on a and b gives when one of them is a NaN and
  // neither is an unsupported encoding.
  static constexpr SoftExtended PropagateNan(SoftExtended a, SoftExtended b) noexcept {
    const bool a_nan = KindOf(a) == Kind::kNan;
    const bool b_nan = KindOf(b) == Kind::kNan;
    if (!(a_nan && b_nan)) return Quiet(a_nan ? a : b);
    const bool a_quiet = (a.significand_ & kQuietBit) != 0;
    const bool b_quiet = (b.significand_ & kQuietBit) != 0;
    if (a_quiet != b_quiet) return Quiet(a_quiet ? a : b);
    if (a.significand_ != b.significand_) return Quiet(a.significand_ > b.significand_ ? a : b);
    return Quiet(a.negative() ? b : a);
  }

  // The magnitude as one number that orders like the values (for canonical,
  // non-NaN encodings), negated for negative values.
  static constexpr detail::Int128 SignedKey(SoftExtended x) noexcept {
    const auto magnitude = static_cast<detail::Int128>(
        (detail::Uint128{static_cast<std::uint64_t>(x.biased_exponent())} << 64) | x.significand_);
    return x.negative() ? -magnitude : magnitude;
  }

  [[gnu::cold]] static constexpr SoftExtended FloorSpecial(SoftExtended x) noexcept;

  [[gnu::cold]] static constexpr Order Compare(SoftExtended a, SoftExtended b) noexcept {
    if (IsNan(a) || IsNan(b)) return Order::kUnordered;
    // Both zeros have the key 0 whatever their signs.
    const detail::Int128 key_a = KindOf(a) == Kind::kZero ? 0 : SignedKey(Canonical(a));
    const detail::Int128 key_b = KindOf(b) == Kind::kZero ? 0 : SignedKey(Canonical(b));
    if (key_a < key_b) return Order::kLess;
    return key_a == key_b ? Order::kEqual : Order::kGreater;
  }

  // The result (−1)^negative × m × 2^(exponent − bias − 127), m with its top
  // bit set, rounded once.
  [[gnu::always_inline]] static constexpr SoftExtended RoundPack(bool negative, int exponent,
                                                                 detail::Uint128 m) noexcept {
    if (static_cast<unsigned>(exponent - 1) < unsigned{kExponentMask - 1}) [[likely]] {
      std::uint64_t keep = detail::RoundHigh(m);
      if (keep == 0) {
        // All ones rounded up: the next binade (32767 with the integer bit
        // alone is infinity).
        keep = kIntegerBit;
        ++exponent;
      }
      return SoftExtended(Field(negative, exponent), keep);
    }
    return RoundPackOutOfRange(negative, exponent, m);
  }

  // Beyond the normal range before rounding: an infinity, or a subnormal
  // rounded at its own (fixed) position.
  [[gnu::cold]] static constexpr SoftExtended RoundPackOutOfRange(bool negative, int exponent,
                                                                  detail::Uint128 m) noexcept {
    if (exponent >= kExponentMask) return Infinity(negative);
    const std::uint64_t keep = detail::RoundHigh(detail::ShiftRightJamming(m, 1 - exponent));
    // Rounding up to the integer bit gives the smallest normal number.
    return SoftExtended(Field(negative, static_cast<int>(keep >> 63)), keep);
  }

  [[gnu::always_inline]] static constexpr SoftExtended AddFinite(bool negative_a, int exponent_a,
                                                                 std::uint64_t a, bool negative_b,
                                                                 int exponent_b,
                                                                 std::uint64_t b) noexcept {
    // The larger magnitude first, chosen by selects rather than branches:
    // which operand is larger is as good as random.
    const auto key_a = static_cast<detail::Int128>(
        (detail::Uint128{static_cast<std::uint64_t>(static_cast<std::int64_t>(exponent_a))} << 64) |
        a);
    const auto key_b = static_cast<detail::Int128>(
        (detail::Uint128{static_cast<std::uint64_t>(static_cast<std::int64_t>(exponent_b))} << 64) |
        b);
    const bool swap = key_a < key_b;
    const int exponent = swap ? exponent_b : exponent_a;
    const int distance = swap ? exponent_b - exponent_a : exponent_a - exponent_b;
    const std::uint64_t larger = swap ? b : a;
    const std::uint64_t smaller = swap ? a : b;
    const bool negative = swap ? negative_b : negative_a;
    // Both significands at bit 126 of a 128-bit number leave room for a
    // carry. Within 63 places the smaller one keeps all its bits; farther
    // down it lies below bit 63, and what it loses is jammed into its lowest
    // bit, which keeps every rounding decision (the round bit of the result
    // sits at bit 61 or above).
    std::uint64_t small_high = 0;
    std::uint64_t small_low = 1;
    if (distance < 64) [[likely]] {
      small_high = (smaller >> 1) >> distance;
      small_low = smaller << (63 - distance);
    } else if (distance < 127) {
      const bool lost = (smaller << (127 - distance)) != 0;
      small_low = (smaller >> (distance - 63)) | (lost ? 1 : 0);
    }
    const detail::Uint128 large = detail::Uint128{larger} << 63;
    const detail::Uint128 small = (detail::Uint128{small_high} << 64) | small_low;
    if (negative_a == negative_b) {
      const detail::Uint128 sum = large + small;  // top bit at 126 or 127
      const bool carry = (sum >> 127) != 0;
      return RoundPack(negative, exponent + (carry ? 1 : 0), carry ? sum : sum << 1);
    }
    const detail::Uint128 difference = large - small;
    if (difference == 0) [[unlikely]]
      return SoftExtended();  // x − x is +0
    const int shift = detail::CountLeadingZeros(difference);
    return RoundPack(negative, exponent + 1 - shift, difference << shift);
  }

  [[gnu::always_inline]] static constexpr SoftExtended MultiplyFinite(bool negative, int exponent_a,
                                                                      std::uint64_t a,
                                                                      int exponent_b,
                                                                      std::uint64_t b) noexcept {
    const detail::Uint128 product = detail::Uint128{a} * b;  // top bit at 126 or 127
    const bool top = (product >> 127) != 0;
    return RoundPack(negative, exponent_a + exponent_b - kExponentBias + (top ? 1 : 0),
                     top ? product : product << 1);
  }

  [[gnu::always_inline]] static constexpr SoftExtended DivideFinite(bool negative, int exponent_a,
                                                                    std::uint64_t a, int exponent_b,
                                                                    std::uint64_t b) noexcept {
    // a × 2^64 ÷ b, or a × 2^63 ÷ b when a ≥ b: a 64-bit quotient with its
    // top bit set, and the remainder for the round and sticky bits.
    const bool smaller = a < b;
    const std::uint64_t high = smaller ? a : a >> 1;
    const std::uint64_t low = smaller ? 0 : a << 63;
    std::uint64_t remainder = 0;
    const std::uint64_t quotient = detail::DivideWords(high, low, b, remainder);
    const std::uint64_t rest = b - remainder;  // remainder ≥ rest: at least one half
    const std::uint64_t round = remainder >= rest ? 1 : 0;
    const std::uint64_t sticky = (remainder != 0 && remainder != rest) ? 1 : 0;
    const detail::Uint128 m = (detail::Uint128{quotient} << 64) | (round << 63) | sticky;
    return RoundPack(negative, exponent_a - exponent_b + kExponentBias + (smaller ? -1 : 0), m);
  }

  [[gnu::cold]] static constexpr SoftExtended AddSpecial(SoftExtended a, SoftExtended b,
                                                         bool subtract) noexcept;
  [[gnu::cold]] static constexpr SoftExtended MultiplySpecial(SoftExtended a,
                                                              SoftExtended b) noexcept;
  [[gnu::cold]] static constexpr SoftExtended DivideSpecial(SoftExtended a,
                                                            SoftExtended b) noexcept;

  // The bits of a binary format with kFractionBits stored fraction bits and
  // exponents up to kMaxExponent − 1, without the sign, for a finite nonzero
  // value whose exponent in that format is `exponent` (may lie outside it).
  template <int kFractionBits, int kMaxExponent>
  static constexpr std::uint64_t NarrowBits(std::uint64_t significand, int exponent) noexcept;

  template <typename Binary, typename Bits, int kFractionBits, int kExponentBits>
  [[gnu::always_inline]] static constexpr Binary ToBinary(SoftExtended x) noexcept;
  template <typename Binary, typename Bits, int kFractionBits, int kExponentBits>
  [[gnu::cold]] static constexpr Binary ToBinarySpecial(SoftExtended x) noexcept;

  template <typename Bits, int kFractionBits, int kExponentBits>
  static constexpr SoftExtended FromBinary(Bits bits) noexcept;

  static constexpr SoftExtended FromMagnitude(bool negative, std::uint64_t magnitude) noexcept {
    if (magnitude == 0) return SoftExtended();
    const int shift = std::countl_zero(magnitude);
    return SoftExtended(Field(negative, kExponentBias + 63 - shift), magnitude << shift);
  }

  template <typename T>
  static constexpr SoftExtended Convert(T value) noexcept {
    if constexpr (std::same_as<T, float>) {
      return FromBinary<std::uint32_t, 23, 8>(std::bit_cast<std::uint32_t>(value));
    } else if constexpr (std::same_as<T, double>) {
      return FromBinary<std::uint64_t, 52, 11>(std::bit_cast<std::uint64_t>(value));
    } else if constexpr (std::is_signed_v<T>) {
      const auto whole = static_cast<std::int64_t>(value);
      const auto magnitude = static_cast<std::uint64_t>(whole);
      return FromMagnitude(whole < 0, whole < 0 ? 0 - magnitude : magnitude);
    } else {
      return FromMagnitude(false, static_cast<std::uint64_t>(value));
    }
  }

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

static_assert(std::is_trivially_copyable_v<SoftExtended>);

// ---- The slow paths: zeros, infinities, NaNs, subnormal operands.

constexpr SoftExtended SoftExtended::AddSpecial(SoftExtended a, SoftExtended b,
                                                bool subtract) noexcept {
  const Kind kind_a = KindOf(a);
  const Kind kind_b = KindOf(b);
  if (kind_a == Kind::kUnsupported || kind_b == Kind::kUnsupported) return DefaultNan();
  if (kind_a == Kind::kNan || kind_b == Kind::kNan) return PropagateNan(a, b);
  const bool negative_a = a.negative();
  const bool negative_b = b.negative() != subtract;
  if (kind_a == Kind::kInfinity) {
    if (kind_b == Kind::kInfinity && negative_a != negative_b) return DefaultNan();
    return Infinity(negative_a);
  }
  if (kind_b == Kind::kInfinity) return Infinity(negative_b);
  if (kind_a == Kind::kZero) {
    if (kind_b == Kind::kZero) return Zero(negative_a && negative_b);
    const SoftExtended b_canonical = Canonical(b);
    return SoftExtended(Field(negative_b, b_canonical.biased_exponent()), b_canonical.significand_);
  }
  if (kind_b == Kind::kZero) return Canonical(a);
  const Finite fa = Unpack(a);
  const Finite fb = Unpack(b);
  return AddFinite(negative_a, fa.exponent, fa.significand, negative_b, fb.exponent,
                   fb.significand);
}

constexpr SoftExtended SoftExtended::MultiplySpecial(SoftExtended a, SoftExtended b) noexcept {
  const Kind kind_a = KindOf(a);
  const Kind kind_b = KindOf(b);
  if (kind_a == Kind::kUnsupported || kind_b == Kind::kUnsupported) return DefaultNan();
  if (kind_a == Kind::kNan || kind_b == Kind::kNan) return PropagateNan(a, b);
  const bool negative = a.negative() != b.negative();
  if (kind_a == Kind::kInfinity || kind_b == Kind::kInfinity) {
    if (kind_a == Kind::kZero || kind_b == Kind::kZero) return DefaultNan();
    return Infinity(negative);
  }
  if (kind_a == Kind::kZero || kind_b == Kind::kZero) return Zero(negative);
  const Finite fa = Unpack(a);
  const Finite fb = Unpack(b);
  return MultiplyFinite(negative, fa.exponent, fa.significand, fb.exponent, fb.significand);
}

constexpr SoftExtended SoftExtended::DivideSpecial(SoftExtended a, SoftExtended b) noexcept {
  const Kind kind_a = KindOf(a);
  const Kind kind_b = KindOf(b);
  if (kind_a == Kind::kUnsupported || kind_b == Kind::kUnsupported) return DefaultNan();
  if (kind_a == Kind::kNan || kind_b == Kind::kNan) return PropagateNan(a, b);
  const bool negative = a.negative() != b.negative();
  if (kind_a == Kind::kInfinity) {
    return kind_b == Kind::kInfinity ? DefaultNan() : Infinity(negative);
  }
  if (kind_b == Kind::kInfinity) return Zero(negative);
  if (kind_b == Kind::kZero) {
    return kind_a == Kind::kZero ? DefaultNan() : Infinity(negative);  // x ÷ 0 is ±∞
  }
  if (kind_a == Kind::kZero) return Zero(negative);
  const Finite fa = Unpack(a);
  const Finite fb = Unpack(b);
  return DivideFinite(negative, fa.exponent, fa.significand, fb.exponent, fb.significand);
}

constexpr SoftExtended SoftExtended::FromWords(std::span<const std::uint64_t> words,
                                               int power_of_two) noexcept {
  std::size_t top = words.size();
  while (top > 0 && words[top - 1] == 0) --top;
  if (top == 0) return SoftExtended();
  // The top 128 bits, normalized, with every lower bit jammed into the last.
  const int shift = std::countl_zero(words[top - 1]);
  const int bits = static_cast<int>(top) * 64 - shift;
  detail::Uint128 m = 0;
  bool lost = false;
  for (std::size_t i = top; i-- > 0;) {
    const int position = static_cast<int>(i) * 64 - (bits - 128);  // of the word's bit 0 in m
    if (position >= 128) continue;
    if (position >= 0) {
      m |= detail::Uint128{words[i]} << position;
    } else if (position > -64) {
      m |= detail::Uint128{words[i]} >> -position;
      lost = lost || (words[i] << (64 + position)) != 0;
    } else {
      lost = lost || words[i] != 0;
    }
  }
  if (lost) m |= 1;
  // m × 2^(bits − 128) × 2^power_of_two: the top bit's weight is bits − 1.
  return RoundPack(false, kExponentBias + bits - 1 + power_of_two, m);
}

// Floor beyond the fast path: magnitudes below 1 or from 2^63 on, zeros,
// subnormals, infinities and NaNs.
constexpr SoftExtended SoftExtended::FloorSpecial(SoftExtended x) noexcept {
  const Kind kind = KindOf(x);
  if (kind == Kind::kUnsupported) return DefaultNan();
  if (kind == Kind::kNan) return Quiet(x);
  if (kind != Kind::kFinite) return x;
  x = Canonical(x);
  const int power = x.biased_exponent() - kExponentBias;
  if (power >= 63) return x;  // already whole
  if (power < 0) return x.negative() ? SoftExtended(-1) : SoftExtended();
  return Floor(x);  // normal with a fraction: the fast path's own case
}

constexpr SoftExtended Ldexp(SoftExtended x, int n) noexcept {
  using S = SoftExtended;
  const S::Kind kind = S::KindOf(x);
  if (kind == S::Kind::kUnsupported) return S::DefaultNan();
  if (kind == S::Kind::kNan) return S::Quiet(x);
  if (kind != S::Kind::kFinite) return x;
  // Beyond ±2^17 every result is an infinity or a zero already.
  constexpr int kFarthest = 1 << 17;
  n = n < -kFarthest ? -kFarthest : (n > kFarthest ? kFarthest : n);
  const S::Finite f = S::Unpack(x);
  return S::RoundPack(x.negative(), f.exponent + n, detail::Uint128{f.significand} << 64);
}

constexpr SoftExtended Frexp(SoftExtended x, int* exponent) noexcept {
  using S = SoftExtended;
  *exponent = 0;
  const S::Kind kind = S::KindOf(x);
  if (kind == S::Kind::kUnsupported) return S::DefaultNan();
  if (kind == S::Kind::kNan) return S::Quiet(x);
  if (kind != S::Kind::kFinite) return x;
  const S::Finite f = S::Unpack(x);
  *exponent = f.exponent - (S::kExponentBias - 1);
  return S(S::Field(x.negative(), S::kExponentBias - 1), f.significand);
}

constexpr std::int64_t TruncToInt64(SoftExtended x) noexcept {
  using S = SoftExtended;
  const S::Kind kind = S::KindOf(x);
  if (kind == S::Kind::kZero) return 0;
  if (kind != S::Kind::kFinite) return S::kIntegerIndefinite;
  const S::Finite f = S::Unpack(x);
  const int power = f.exponent - S::kExponentBias;
  if (power < 0) return 0;
  if (power >= 63) return S::kIntegerIndefinite;  // −2^63 itself is the same bits
  const std::uint64_t magnitude = f.significand >> (63 - power);
  return static_cast<std::int64_t>(x.negative() ? 0 - magnitude : magnitude);
}

constexpr std::int64_t RoundToInt64(SoftExtended x) noexcept {
  using S = SoftExtended;
  const S::Kind kind = S::KindOf(x);
  if (kind == S::Kind::kZero) return 0;
  if (kind != S::Kind::kFinite) return S::kIntegerIndefinite;
  const S::Finite f = S::Unpack(x);
  const int power = f.exponent - S::kExponentBias;
  if (power < -1) return 0;  // below one half
  if (power >= 63) return S::kIntegerIndefinite;
  const detail::Uint128 m = (detail::Uint128{f.significand} << 64) >> (63 - power);
  const std::uint64_t magnitude = detail::RoundHigh(m);
  // 2^63 only fits as −2^63, which has the indefinite's bits anyway.
  if (magnitude >> 63 != 0) return S::kIntegerIndefinite;
  return static_cast<std::int64_t>(x.negative() ? 0 - magnitude : magnitude);
}

template <int kFractionBits, int kMaxExponent>
constexpr std::uint64_t SoftExtended::NarrowBits(std::uint64_t significand, int exponent) noexcept {
  constexpr int kDropped = 63 - kFractionBits;
  if (exponent >= kMaxExponent) return std::uint64_t{kMaxExponent} << kFractionBits;
  // Below the normal range the value is denormalized first and rounded at the
  // subnormals' fixed position: still one rounding.
  const int shift = exponent >= 1 ? kDropped : kDropped + 1 - exponent;
  if (shift > 64) return 0;  // below half the smallest subnormal
  const std::uint64_t keep = detail::RoundHigh((detail::Uint128{significand} << 64) >> shift);
  // keep carries the integer bit of a normal result, which adds one to the
  // exponent field (and a carry out of the fraction adds one more); a
  // subnormal rounded up to the integer bit becomes the smallest normal.
  const std::uint64_t base = exponent >= 1 ? static_cast<std::uint64_t>(exponent - 1) : 0;
  return (base << kFractionBits) + keep;
}

template <typename Binary, typename Bits, int kFractionBits, int kExponentBits>
constexpr Binary SoftExtended::ToBinary(SoftExtended x) noexcept {
  constexpr int kMaxExponent = (1 << kExponentBits) - 1;
  constexpr int kBias = kMaxExponent / 2;
  constexpr int kDropped = 63 - kFractionBits;
  constexpr Bits kSign = Bits{1} << (kFractionBits + kExponentBits);
  const Bits sign = x.negative() ? kSign : 0;
  if (IsNormal(x)) [[likely]] {
    const int exponent = x.biased_exponent() - kExponentBias + kBias;
    if (static_cast<unsigned>(exponent - 1) < unsigned{kMaxExponent - 1}) [[likely]] {
      const std::uint64_t keep =
          detail::RoundHigh(detail::Uint128{x.significand_} << (64 - kDropped));
      return std::bit_cast<Binary>(
          static_cast<Bits>(sign | ((static_cast<Bits>(exponent - 1) << kFractionBits) + keep)));
    }
  }
  return ToBinarySpecial<Binary, Bits, kFractionBits, kExponentBits>(x);
}

// Zeros, infinities, NaNs, and values whose rounding leaves the target's
// normal range.
template <typename Binary, typename Bits, int kFractionBits, int kExponentBits>
constexpr Binary SoftExtended::ToBinarySpecial(SoftExtended x) noexcept {
  constexpr int kMaxExponent = (1 << kExponentBits) - 1;
  constexpr int kBias = kMaxExponent / 2;
  constexpr int kDropped = 63 - kFractionBits;
  constexpr Bits kSign = Bits{1} << (kFractionBits + kExponentBits);
  constexpr Bits kInfinity = Bits{kMaxExponent} << kFractionBits;
  constexpr Bits kQuiet = Bits{1} << (kFractionBits - 1);
  const Bits sign = x.negative() ? kSign : 0;
  switch (KindOf(x)) {
    case Kind::kZero:
      return std::bit_cast<Binary>(sign);
    case Kind::kInfinity:
      return std::bit_cast<Binary>(static_cast<Bits>(sign | kInfinity));
    case Kind::kNan: {
      const auto payload = static_cast<Bits>((x.significand_ << 1) >> (kDropped + 1));
      return std::bit_cast<Binary>(static_cast<Bits>(sign | kInfinity | kQuiet | payload));
    }
    case Kind::kUnsupported:
      return std::bit_cast<Binary>(static_cast<Bits>(kSign | kInfinity | kQuiet));
    case Kind::kFinite:
      break;
  }
  const Finite f = Unpack(x);
  const std::uint64_t magnitude =
      NarrowBits<kFractionBits, kMaxExponent>(f.significand, f.exponent - kExponentBias + kBias);
  return std::bit_cast<Binary>(static_cast<Bits>(sign | magnitude));
}

template <typename Bits, int kFractionBits, int kExponentBits>
constexpr SoftExtended SoftExtended::FromBinary(Bits bits) noexcept {
  constexpr int kMaxExponent = (1 << kExponentBits) - 1;
  constexpr int kBias = kMaxExponent / 2;
  constexpr int kDropped = 63 - kFractionBits;
  const bool negative = (bits >> (kFractionBits + kExponentBits)) != 0;
  const int exponent = static_cast<int>(bits >> kFractionBits) & kMaxExponent;
  const std::uint64_t fraction = bits & ((Bits{1} << kFractionBits) - 1);
  if (exponent == kMaxExponent) {
    // A signalling NaN is quieted on the way in, as the unit loads it.
    return fraction == 0 ? Infinity(negative)
                         : SoftExtended(Field(negative, kExponentMask),
                                        kIntegerBit | kQuietBit | (fraction << kDropped));
  }
  if (exponent == 0) {
    if (fraction == 0) return Zero(negative);
    const int shift = std::countl_zero(fraction);
    return SoftExtended(Field(negative, kExponentBias - kBias + 1 - (shift - kDropped)),
                        fraction << shift);
  }
  return SoftExtended(Field(negative, exponent - kBias + kExponentBias),
                      kIntegerBit | (fraction << kDropped));
}

[[gnu::always_inline]] constexpr float ToFloat(SoftExtended x) noexcept {
  return SoftExtended::ToBinary<float, std::uint32_t, 23, 8>(x);
}
[[gnu::always_inline]] constexpr double ToDouble(SoftExtended x) noexcept {
  return SoftExtended::ToBinary<double, std::uint64_t, 52, 11>(x);
}

constexpr SoftExtended::operator float() const noexcept { return ToFloat(*this); }
constexpr SoftExtended::operator double() const noexcept { return ToDouble(*this); }

template <std::signed_integral T>
constexpr SoftExtended::operator T() const noexcept {
  const std::int64_t whole = TruncToInt64(*this);
  if constexpr (sizeof(T) < sizeof(std::int64_t)) {
    // Out of T's range: T's indefinite, as the unit's narrower stores give.
    if (whole < std::numeric_limits<T>::min() || whole > std::numeric_limits<T>::max()) {
      return std::numeric_limits<T>::min();
    }
  }
  return static_cast<T>(whole);
}

}  // namespace quorvantel::wide

// The format's limits, as std::numeric_limits<long double> gives them for the
// x87 format, so that code written on either type can ask for them.
template <>
class std::numeric_limits<quorvantel::wide::SoftExtended> {
  using S = quorvantel::wide::SoftExtended;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr bool has_signaling_NaN = true;
  static constexpr bool has_denorm_loss = false;
  static constexpr bool is_iec559 = true;
  static constexpr bool is_bounded = true;
  static constexpr bool is_modulo = false;
  static constexpr bool traps = false;
  static constexpr bool tinyness_before = false;
  static constexpr float_denorm_style has_denorm = denorm_present;
  static constexpr float_round_style round_style = round_to_nearest;
  static constexpr int digits = 64;
  static constexpr int digits10 = 18;
  static constexpr int max_digits10 = 21;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int min_exponent10 = -4931;
  static constexpr int max_exponent = 16384;
  static constexpr int max_exponent10 = 4932;

  static constexpr S min() noexcept { return S::FromBits(0x0001, S::kIntegerBit); }
  static constexpr S max() noexcept { return S::FromBits(0x7FFE, ~std::uint64_t{0}); }
  static constexpr S lowest() noexcept { return S::FromBits(0xFFFE, ~std::uint64_t{0}); }
  static constexpr S epsilon() noexcept { return S::FromBits(0x3FFF - 63, S::kIntegerBit); }
  static constexpr S round_error() noexcept { return S::FromBits(0x3FFE, S::kIntegerBit); }
  static constexpr S infinity() noexcept { return S::Infinity(); }
  static constexpr S quiet_NaN() noexcept {
    return S::FromBits(0x7FFF, S::kIntegerBit | S::kQuietBit);
  }
  static constexpr S signaling_NaN() noexcept {
    return S::FromBits(0x7FFF, S::kIntegerBit | (S::kQuietBit >> 1));
  }
  static constexpr S denorm_min() noexcept { return S::FromBits(0, 1); }
};
