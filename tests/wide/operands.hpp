#pragma once
// Operands for the software extended format's tests: hard values, random
// encodings aimed at the cases that go wrong (ties, carries, cancellation,
// the ends of the range), and on x87 builds the native long double, the
// oracle every result is compared with bit for bit.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "wide/wide.hpp"

namespace quorvantel::wide::testing {

using Soft = SoftExtended;

inline Soft Bits(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Soft::FromBits(sign_exponent, significand);
}

inline constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
inline constexpr std::uint16_t kBias = 0x3FFF;

// The bits of a value as the x87 unit shows them: "sign+exponent:significand".
inline std::string Hex(Soft x) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(x.sign_exponent()),
                static_cast<unsigned long long>(x.significand()));
  return text;
}

inline bool SameBits(Soft a, Soft b) {
  return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

// Values where the arithmetic is delicate, every one with both signs.
inline std::vector<Soft> HardValues() {
  const std::uint64_t ones = ~std::uint64_t{0};
  // clang-format off
  const std::vector<Soft> magnitudes = {
      Bits(0, 0),                                       // zero
      Bits(0, 1), Bits(0, 2), Bits(0, 3),               // the smallest subnormals
      Bits(0, ones >> 1),                               // the largest subnormal
      Bits(0, std::uint64_t{1} << 62),                  // half the smallest normal
      Bits(0, kTop), Bits(0, kTop | 1),                 // pseudo-denormals
      Bits(1, kTop), Bits(1, kTop | 1), Bits(1, ones),  // the smallest normals
      Bits(2, kTop), Bits(64, kTop), Bits(65, kTop | 0x5555),
      Bits(kBias - 64, kTop), Bits(kBias - 63, kTop),   // half an ulp of 1, an ulp of 1
      Bits(kBias - 1, kTop), Bits(kBias - 1, ones),     // 0.5, just below 1
      Bits(kBias, kTop), Bits(kBias, kTop | 1),         // 1 and the next ones
      Bits(kBias, kTop | 2), Bits(kBias, kTop | 3),
      Bits(kBias, ones), Bits(kBias, ones - 1),         // just below 2
      Bits(kBias, 0xC000000000000000),                  // 1.5
      Bits(kBias + 1, 0xC000000000000000),              // 3
      Bits(kBias - 2, 0xAAAAAAAAAAAAAAAB),              // 1/3
      Bits(kBias, 0x8000000080000000),                  // 1 + 2^-32: its square is a tie
      Bits(kBias, 0xFFFFFFFF00000000),
      Bits(kBias + 31, kTop),                           // 2^31
      Bits(kBias + 62, 0xC000000000000000),             // 1.5 × 2^62
      Bits(kBias + 63, kTop), Bits(kBias + 63, ones),   // 2^63, 2^64 − 1
      Bits(0x7FFD, ones), Bits(0x7FFE, kTop),           // near the largest
      Bits(0x7FFE, ones),                               // the largest
      Bits(0x7FFF, kTop),                               // infinity
      Bits(0x7FFF, 0xC000000000000000),                 // quiet NaNs
      Bits(0x7FFF, 0xC000000000000001), Bits(0x7FFF, 0xE000000000000000),
      Bits(0x7FFF, 0x8000000000000001), Bits(0x7FFF, 0xBFFFFFFFFFFFFFFF),  // signalling NaNs
      Bits(kBias, 0x4000000000000000), Bits(0x0001, 0),                    // unnormals
      Bits(0x7FFF, 0), Bits(0x7FFF, 0x4000000000000000),                   // pseudo-∞, pseudo-NaN
  };
  // clang-format on
  std::vector<Soft> values;
  for (const Soft m : magnitudes) {
    values.push_back(m);
    values.push_back(-m);
  }
  return values;
}

// Whether a value is one the unit itself produces (no pseudo-denormal and no
// unsupported encoding).
inline bool IsCanonical(Soft x) {
  const int exponent = x.biased_exponent();
  const bool integer_bit = (x.significand() & kTop) != 0;
  return exponent == 0 ? !integer_bit : integer_bit;
}

// Random operands. A significand is uniform, sparse (the integer bit and a
// few others), dense (all ones but a few) or a run of ones, which together
// produce exact ties and long carries; an exponent is anywhere, near one,
// at either end of the range, or a chosen distance from another operand's.
class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed, bool canonical_only = false)
      : random_(seed), canonical_only_(canonical_only) {}

  std::uint64_t Word() { return random_(); }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  std::uint64_t Significand() {
    switch (Below(5)) {
      case 0: {
        std::uint64_t m = 0;
        for (int i = Below(4); i > 0; --i) m |= std::uint64_t{1} << Below(64);
        return m;
      }
      case 1: {
        std::uint64_t m = ~std::uint64_t{0};
        for (int i = Below(4); i > 0; --i) m &= ~(std::uint64_t{1} << Below(64));
        return m;
      }
      case 2: {
        const int low = Below(64);
        const int length = 1 + Below(64 - low);
        const std::uint64_t run =
            length == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << length) - 1);
        return run << low;
      }
      default:
        return Word();
    }
  }

  int Exponent() {
    switch (Below(8)) {
      case 0:
        return Below(0x8000);
      case 1:
        return Below(80);  // subnormals and the smallest normals
      case 2:
        return 0x7FFF - Below(80);  // the largest, infinities, NaNs
      default:
        return kBias - 80 + Below(160);  // around one
    }
  }

  // A value with this exponent; the integer bit follows the exponent except
  // now and then, which makes pseudo-denormals and unsupported encodings.
  Soft WithExponent(int exponent) {
    exponent = exponent < 0 ? 0 : (exponent > 0x7FFF ? 0x7FFF : exponent);
    std::uint64_t m = Significand();
    const bool odd_one = !canonical_only_ && Below(64) == 0;
    if ((exponent != 0) != odd_one) {
      m |= kTop;
    } else {
      m &= ~kTop;
    }
    if (exponent == 0x7FFF && canonical_only_ && Below(2) == 0) m = kTop;  // infinity
    const auto sign = static_cast<std::uint16_t>(Below(2) != 0 ? 0x8000 : 0);
    return Bits(static_cast<std::uint16_t>(sign | exponent), m);
  }

  Soft Any() { return WithExponent(Exponent()); }

  // A second operand for an addition: exponents close enough to overlap,
  // to cancel, or just beyond the point where the smaller one only sticks.
  Soft NearInExponent(Soft a) {
    if (Below(6) == 0) {
      // The smaller one's leading bit right at or near a's rounding position
      // with a few bits below it that only stick: a tie but for those bits.
      const int distance = 62 + Below(5);
      const std::uint64_t low = Word() & ((std::uint64_t{1} << Below(9)) - 1);
      const auto sign = static_cast<std::uint16_t>(Below(2) != 0 ? 0x8000 : 0);
      const int exponent = a.biased_exponent() - distance;
      if (exponent > 0) return Bits(static_cast<std::uint16_t>(sign | exponent), kTop | low);
    }
    const int distance = Below(4) == 0 ? Below(0x8000) - 0x4000 : Below(140) - 70;
    Soft b = WithExponent(a.biased_exponent() + distance);
    if (Below(4) == 0) {
      // The same magnitude up to the low bits: deep cancellation.
      const std::uint64_t low = Below(2) == 0 ? (Word() & 0xFF) : (std::uint64_t{1} << Below(64));
      b = Bits(b.sign_exponent(), a.significand() ^ low);
      b = Bits(static_cast<std::uint16_t>((b.sign_exponent() & 0x8000) | a.biased_exponent()),
               b.significand());
    }
    return b;
  }

  // A second operand for a product or a quotient: often one that brings the
  // result near the bottom or the top of the range.
  Soft ForScaling(Soft a, bool quotient) {
    if (Below(3) != 0) return Any();
    const int target = Below(2) == 0 ? Below(140) - 70 : 0x7FFF - 70 + Below(140);
    const int exponent =
        quotient ? a.biased_exponent() - target + kBias : target - a.biased_exponent() + kBias;
    return WithExponent(exponent);
  }

 private:
  std::mt19937_64 random_;
  bool canonical_only_;
};

#if QV_LONG_DOUBLE_IS_X87
// The native value with the same bits, and back.
inline long double Native(Soft x) {
  return WideFromBits<long double>(x.sign_exponent(), x.significand());
}

inline Soft SoftOf(long double v) {
  std::uint64_t significand = 0;
  std::uint16_t sign_exponent = 0;
  std::memcpy(&significand, &v, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof sign_exponent);
  return Bits(sign_exponent, significand);
}

// The x87 control word: precision control at 64 bits (bits 8–9 set) and
// rounding to nearest (bits 10–11 clear) is what the native oracle needs.
inline unsigned X87ControlWord() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}
inline bool X87RoundsToNearestAt64Bits() { return (X87ControlWord() & 0x0F00) == 0x0300; }
#endif

}  // namespace quorvantel::wide::testing
