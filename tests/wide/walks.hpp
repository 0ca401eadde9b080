#pragma once
// The walks that hold the software extended format to the native x87 long
// double bit for bit: every operation over pairs of hard values and over
// random operands, every conversion over random and chosen inputs. The quick
// tests and the long walks run the same code with different counts.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "operands.hpp"

#if QV_LONG_DOUBLE_IS_X87

namespace quorvantel::wide::testing {

// Counts the mismatches and shows the first few.
class Mismatches {
 public:
  explicit Mismatches(std::string what) : what_(std::move(what)) {}
  ~Mismatches() { EXPECT_EQ(count_, 0u) << what_ << ": results differing from the x87 unit"; }

  void Add(const std::string& detail) {
    if (count_++ < kShown) ADD_FAILURE() << what_ << ": " << detail;
  }

 private:
  static constexpr std::uint64_t kShown = 10;
  std::string what_;
  std::uint64_t count_ = 0;
};

struct BinaryOperation {
  const char* name;
  Soft (*soft)(Soft, Soft);
  long double (*native)(long double, long double);
  bool scaling;  // a product or a quotient (operands aimed at the range's ends)
  bool quotient;
};

inline const std::vector<BinaryOperation>& BinaryOperations() {
  static const std::vector<BinaryOperation> operations = {
      {"+", [](Soft a, Soft b) { return a + b; },
       [](long double a, long double b) { return a + b; }, false, false},
      {"-", [](Soft a, Soft b) { return a - b; },
       [](long double a, long double b) { return a - b; }, false, false},
      {"*", [](Soft a, Soft b) { return a * b; },
       [](long double a, long double b) { return a * b; }, true, false},
      {"/", [](Soft a, Soft b) { return a / b; },
       [](long double a, long double b) { return a / b; }, true, true},
  };
  return operations;
}

inline void CheckBinary(const BinaryOperation& operation, Soft a, Soft b, Mismatches& mismatches) {
  const Soft soft = operation.soft(a, b);
  const Soft native = SoftOf(operation.native(Native(a), Native(b)));
  if (!SameBits(soft, native)) {
    mismatches.Add(Hex(a) + " " + operation.name + " " + Hex(b) + " gave " + Hex(soft) +
                   ", the unit " + Hex(native));
  }
}

struct Comparison {
  const char* name;
  bool (*soft)(Soft, Soft);
  bool (*native)(long double, long double);
};

inline const std::vector<Comparison>& Comparisons() {
  static const std::vector<Comparison> comparisons = {
      {"==", [](Soft a, Soft b) { return a == b; },
       [](long double a, long double b) { return a == b; }},
      {"!=", [](Soft a, Soft b) { return a != b; },
       [](long double a, long double b) { return a != b; }},
      {"<", [](Soft a, Soft b) { return a < b; },
       [](long double a, long double b) { return a < b; }},
      {"<=", [](Soft a, Soft b) { return a <= b; },
       [](long double a, long double b) { return a <= b; }},
      {">", [](Soft a, Soft b) { return a > b; },
       [](long double a, long double b) { return a > b; }},
      {">=", [](Soft a, Soft b) { return a >= b; },
       [](long double a, long double b) { return a >= b; }},
  };
  return comparisons;
}

inline void CheckComparisons(Soft a, Soft b, Mismatches& mismatches) {
  const long double native_a = Native(a);
  const long double native_b = Native(b);
  for (const Comparison& comparison : Comparisons()) {
    const bool soft = comparison.soft(a, b);
    if (soft != comparison.native(native_a, native_b)) {
      mismatches.Add(Hex(a) + " " + comparison.name + " " + Hex(b) + " gave " +
                     (soft ? "true" : "false"));
    }
  }
}

// `count` random pairs for the operation.
inline void WalkBinary(const BinaryOperation& operation, std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches(std::string("operation ") + operation.name);
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Soft a = source.Any();
    Soft b;
    if (source.Below(10) == 0) {
      b = Bits(static_cast<std::uint16_t>(source.Word()), source.Word());  // any 80 bits
    } else if (operation.scaling) {
      b = source.ForScaling(a, operation.quotient);
    } else {
      b = source.NearInExponent(a);
    }
    CheckBinary(operation, a, b, mismatches);
  }
}

inline void WalkComparisons(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("comparisons");
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Soft a = source.Any();
    Soft b = source.NearInExponent(a);
    if (source.Below(8) == 0) b = a;
    if (source.Below(8) == 0) b = -a;
    CheckComparisons(a, b, mismatches);
  }
}

// A significand whose bits below `dropped` are a tie, a tie plus or minus
// one, zero or all ones: the cases a narrowing rounding decides on.
inline std::uint64_t NarrowingSignificand(OperandSource& source, int dropped) {
  std::uint64_t m = source.Significand() | kTop;
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  const std::uint64_t mask = (std::uint64_t{1} << dropped) - 1;
  switch (source.Below(6)) {
    case 0:
      return (m & ~mask) | half;
    case 1:
      return (m & ~mask) | (half + 1);
    case 2:
      return (m & ~mask) | (half - 1);
    case 3:
      return m & ~mask;
    case 4:
      return m | mask;
    default:
      return m;
  }
}

// The bits below the point of a value 2^power to 2^(power+1), kept to
// 1 to 63 for NarrowingSignificand.
inline int FractionBits(int power) { return power >= 62 ? 1 : (power < 0 ? 63 : 63 - power); }

// A wide value around the range of a binary format whose exponents run from
// `lowest` (its smallest subnormal's) to `highest` (its largest power).
inline Soft AroundBinaryRange(OperandSource& source, int lowest, int highest, int dropped) {
  int power = 0;
  switch (source.Below(4)) {
    case 0:
      power = lowest - 3 + source.Below(6);
      break;  // the smallest subnormals
    case 1:
      power = highest - 2 + source.Below(4);
      break;  // overflow
    case 2:
      power = lowest + source.Below(highest - lowest + 1);
      break;  // anywhere
    default:
      power = lowest + source.Below(70);
      break;  // subnormal to normal
  }
  const int exponent = kBias + power;
  // Below the format's normal range the tie moves up with the exponent;
  // aim it at the position that rounding uses there.
  const int normal_lowest = lowest + (63 - dropped);
  const int shift = power < normal_lowest ? dropped + (normal_lowest - power) : dropped;
  const std::uint64_t m = NarrowingSignificand(source, shift > 63 ? 63 : shift);
  const auto sign = static_cast<std::uint16_t>(source.Below(2) != 0 ? 0x8000 : 0);
  return Bits(static_cast<std::uint16_t>(sign | exponent), m);
}

inline void WalkToFloat(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("to float");
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Soft x = source.Below(4) == 0 ? source.Any() : AroundBinaryRange(source, -149, 127, 40);
    const auto soft = std::bit_cast<std::uint32_t>(ToFloat(x));
    const auto native = std::bit_cast<std::uint32_t>(static_cast<float>(Native(x)));
    if (soft != native) {
      mismatches.Add(Hex(x) + " gave " + std::to_string(soft) + ", the unit " +
                     std::to_string(native));
    }
  }
}

inline void WalkToDouble(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("to double");
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const Soft x = source.Below(4) == 0 ? source.Any() : AroundBinaryRange(source, -1074, 1023, 11);
    const auto soft = std::bit_cast<std::uint64_t>(ToDouble(x));
    const auto native = std::bit_cast<std::uint64_t>(static_cast<double>(Native(x)));
    if (soft != native) {
      mismatches.Add(Hex(x) + " gave " + std::to_string(soft) + ", the unit " +
                     std::to_string(native));
    }
  }
}

// Random bit patterns of a binary format, with every class well represented.
template <typename Bits>
Bits BinaryPattern(OperandSource& source, int fraction_bits) {
  auto bits = static_cast<Bits>(source.Word());
  const Bits exponent_mask = static_cast<Bits>(~Bits{0} >> 1) & ~((Bits{1} << fraction_bits) - 1);
  switch (source.Below(6)) {
    case 0:
      bits &= ~exponent_mask;
      break;  // zero or subnormal
    case 1:
      bits |= exponent_mask;
      break;  // infinity or NaN
    case 2:
      bits &= static_cast<Bits>(~((Bits{1} << (fraction_bits - 3)) - 1));
      break;
    default:
      break;
  }
  return bits;
}

inline void WalkFromBinary(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("from float and double");
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto f = std::bit_cast<float>(BinaryPattern<std::uint32_t>(source, 23));
    const Soft from_float = f;
    if (!SameBits(from_float, SoftOf(static_cast<long double>(f)))) {
      mismatches.Add("float " + std::to_string(std::bit_cast<std::uint32_t>(f)) + " gave " +
                     Hex(from_float));
    }
    const auto d = std::bit_cast<double>(BinaryPattern<std::uint64_t>(source, 52));
    const Soft from_double = d;
    if (!SameBits(from_double, SoftOf(static_cast<long double>(d)))) {
      mismatches.Add("double " + std::to_string(std::bit_cast<std::uint64_t>(d)) + " gave " +
                     Hex(from_double));
    }
  }
}

// Integers both ways: in from 64-bit integers of every size, out by
// truncation and by rounding to nearest even.
inline void WalkIntegers(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("integers");
  OperandSource source(seed);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t word = source.Word() >> source.Below(64);
    const auto whole = static_cast<std::int64_t>(source.Below(2) == 0 ? word : 0 - word);
    if (!SameBits(Soft(whole), SoftOf(static_cast<long double>(whole)))) {
      mismatches.Add("from " + std::to_string(whole) + " gave " + Hex(Soft(whole)));
    }
    if (!SameBits(Soft(word), SoftOf(static_cast<long double>(word)))) {
      mismatches.Add("from " + std::to_string(word) + "u gave " + Hex(Soft(word)));
    }
    const auto narrow = static_cast<std::int32_t>(word);
    if (!SameBits(Soft(narrow), SoftOf(static_cast<long double>(narrow)))) {
      mismatches.Add("from " + std::to_string(narrow) + " gave " + Hex(Soft(narrow)));
    }

    // Out: around the whole numbers, halves included, up to beyond 2^63.
    const int power = source.Below(70) - 3;
    const std::uint64_t m = NarrowingSignificand(source, FractionBits(power));
    const auto sign = static_cast<std::uint16_t>(source.Below(2) != 0 ? 0x8000 : 0);
    const Soft x = source.Below(8) == 0
                       ? source.Any()
                       : Bits(static_cast<std::uint16_t>(sign | (kBias + power)), m);
    const long double native = Native(x);
    if (TruncToInt64(x) != WideTruncToInt64(native)) {
      mismatches.Add("truncating " + Hex(x) + " gave " + std::to_string(TruncToInt64(x)));
    }
    if (RoundToInt64(x) != WideRoundToInt64(native)) {
      mismatches.Add("rounding " + Hex(x) + " gave " + std::to_string(RoundToInt64(x)));
    }
    // (A cast out of range is undefined in C++; the unit's answer to it is
    // checked among the hard cases.)
    const bool fits_int = native > -0x1p31L - 1 && native < 0x1p31L;
    if (fits_int && static_cast<std::int32_t>(x) != static_cast<std::int32_t>(native)) {
      mismatches.Add("to int " + Hex(x) + " gave " + std::to_string(static_cast<std::int32_t>(x)));
    }
  }
}

// Floor, scaling by a power of two and splitting into fraction and exponent
// against the C library's long double functions, on the encodings the unit
// produces (the library reads the others in its own ways).
inline void WalkHelpers(std::uint64_t count, std::uint64_t seed) {
  Mismatches mismatches("floor, ldexp, frexp");
  OperandSource source(seed, true);
  for (std::uint64_t i = 0; i < count; ++i) {
    Soft x = source.Any();
    if (source.Below(2) == 0) {
      // Near whole numbers.
      const int power = source.Below(70) - 3;
      const auto sign = static_cast<std::uint16_t>(source.Below(2) != 0 ? 0x8000 : 0);
      x = Bits(static_cast<std::uint16_t>(sign | (kBias + power)),
               NarrowingSignificand(source, FractionBits(power)));
    }
    const long double native = Native(x);
    if (!SameBits(Floor(x), SoftOf(std::floor(native)))) {
      mismatches.Add("floor " + Hex(x) + " gave " + Hex(Floor(x)));
    }
    const int n = source.Below(4) == 0 ? source.Below(70000) - 35000 : source.Below(200) - 100;
    if (!SameBits(Ldexp(x, n), SoftOf(std::ldexp(native, n)))) {
      mismatches.Add("ldexp " + Hex(x) + " by " + std::to_string(n) + " gave " + Hex(Ldexp(x, n)));
    }
    int soft_exponent = 0;
    int native_exponent = 0;
    const Soft fraction = Frexp(x, &soft_exponent);
    const long double native_fraction = std::frexp(native, &native_exponent);
    if (!SameBits(fraction, SoftOf(native_fraction)) || soft_exponent != native_exponent) {
      mismatches.Add("frexp " + Hex(x) + " gave " + Hex(fraction) + " and " +
                     std::to_string(soft_exponent));
    }
  }
}

}  // namespace quorvantel::wide::testing

#endif  // QV_LONG_DOUBLE_IS_X87
