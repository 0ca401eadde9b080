// The number grammar of a typed line: a decimal number (blanks allowed
// anywhere inside it) or a radix number (&H, &O, &), an optional type suffix,
// and nothing else but blanks.
//
// A decimal number keeps at most 18 significant digits as a whole number and
// is scaled by one tabulated power of ten in the wide format, then rounded to
// binary64 and only then to binary32. Rounding twice, and dropping rather than
// rounding digits past the 18th, are part of the program's behaviour: a
// direct decimal-to-binary32 conversion would give a different float for
// lines near the midpoint of two floats.
//
// No operation here may raise a floating-point fault (the program traps
// overflow and invalid operations), so every conversion that could overflow
// is preceded by a range check.

#include "numbers/number_reading.hpp"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "numbers/decimal_powers.hpp"

namespace quorvantel::numbers {
namespace {

constexpr int kEndOfLine = -1;
constexpr int kKeptDigits = 18;
// An exponent this large already puts any mantissa far outside both ranges;
// saturating keeps the arithmetic on it from wrapping.
constexpr int kExponentLimit = 100000;

// The smallest binary64 magnitude that rounds to binary32 infinity: halfway
// between the largest float and 2^128, where ties-to-even goes up.
constexpr double kBinary32OverflowThreshold = 0x1.ffffffp127;

class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : line_(line) {}

  bool AtEnd() const { return pos_ >= line_.size(); }
  int Peek() const { return AtEnd() ? kEndOfLine : static_cast<unsigned char>(line_[pos_]); }
  void Take() { ++pos_; }
  void SkipBlanks() {
    while (!AtEnd() && line_[pos_] == ' ') ++pos_;
  }
  int PeekAfterBlanks() {
    SkipBlanks();
    return Peek();
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

constexpr bool IsDecimalDigit(int c) { return c >= '0' && c <= '9'; }

constexpr int UpperCase(int c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

// The value of c as a digit of base 8 or 16, or -1.
constexpr int RadixDigit(int c, unsigned base) {
  int value = -1;
  if (IsDecimalDigit(c)) {
    value = c - '0';
  } else if (UpperCase(c) >= 'A' && UpperCase(c) <= 'F') {
    value = UpperCase(c) - 'A' + 10;
  }
  return value < static_cast<int>(base) ? value : -1;
}

// A number as read, before its type suffix.
struct ScannedNumber {
  double value = 0.0;
  // Whether a "%" or "&" suffix may follow at all: a decimal number with
  // digits and neither point nor exponent, or a radix number that fits.
  bool integer_form = false;
};

// The significant digits of a decimal mantissa and the power of ten of the
// last one kept.
struct DecimalDigits {
  std::uint64_t mantissa = 0;
  int kept = 0;
  int power = 0;

  void Add(int digit, bool after_point) {
    if (kept == 0 && digit == 0) {
      if (after_point) --power;  // a leading zero only places the point
    } else if (kept < kKeptDigits) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(digit);
      ++kept;
      if (after_point) --power;
    } else if (!after_point) {
      ++power;  // dropped, but still a place before the point
    }
  }
};

enum class ScaleResult { kFits, kOverflow };

// mantissa × 10^power in the wide format with one tabulated power (multiplied
// for a positive power, divided for a negative one, so that the scaling is a
// single correctly rounded operation whenever the power is exact), then
// rounded to binary64.
ScaleResult ScaleToBinary64(std::uint64_t mantissa, int power, bool negative, double& out) {
  if (mantissa == 0) {
    out = 0.0;  // only zeros, whatever the sign: +0
    return ScaleResult::kFits;
  }
  Wide wide = static_cast<Wide>(mantissa);  // exact: below 10^18
  if (power > kLargestTabulatedPower) return ScaleResult::kOverflow;
  if (power > 0) {
    wide *= kWidePowersOfTen[static_cast<std::size_t>(power)];
  } else if (power < -kLargestTabulatedPower) {
    wide = Wide{};  // far below the smallest binary32 subnormal
  } else if (power < 0) {
    wide /= kWidePowersOfTen[static_cast<std::size_t>(-power)];
  }
  if (wide >= Wide{DBL_MAX}) return ScaleResult::kOverflow;
  const double magnitude = wide::WideToDouble(wide);
  out = negative ? -magnitude : magnitude;
  return ScaleResult::kFits;
}

// Decimal form: sign, mantissa, exponent, with blanks skipped everywhere,
// including after the number so that the cursor rests on its suffix.
ScaleResult ScanDecimal(LineCursor& cursor, ScannedNumber& number) {
  bool negative = false;
  int c = cursor.PeekAfterBlanks();
  if (c == '+' || c == '-') {
    negative = c == '-';
    cursor.Take();
  }

  DecimalDigits digits;
  bool any_digit = false;
  bool point = false;
  for (;;) {
    c = cursor.PeekAfterBlanks();
    if (IsDecimalDigit(c)) {
      cursor.Take();
      any_digit = true;
      digits.Add(c - '0', point);
    } else if (c == '.' && !point) {
      cursor.Take();
      point = true;
    } else {
      // A second point before any digit still belongs to the mantissa.
      if (c == '.' && !any_digit) cursor.Take();
      break;
    }
  }

  bool exponent_given = false;
  int exponent = 0;
  c = UpperCase(cursor.PeekAfterBlanks());
  if (c == 'E' || c == 'D') {
    cursor.Take();
    exponent_given = true;
    bool exponent_negative = false;
    c = cursor.PeekAfterBlanks();
    if (c == '+' || c == '-') {
      exponent_negative = c == '-';
      cursor.Take();
    }
    for (c = cursor.PeekAfterBlanks(); IsDecimalDigit(c); c = cursor.PeekAfterBlanks()) {
      cursor.Take();
      if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  cursor.SkipBlanks();

  number.integer_form = any_digit && !point && !exponent_given;
  return ScaleToBinary64(digits.mantissa, digits.power + exponent, negative, number.value);
}

// Radix form, starting at its "&": no blanks inside, an unsigned 32-bit
// number, negated in two's complement, read as 16 or 32 bits signed.
void ScanRadix(LineCursor& cursor, ScannedNumber& number) {
  cursor.Take();  // "&"
  unsigned base = 8;
  const int selector = UpperCase(cursor.Peek());
  if (selector == 'H') {
    base = 16;
    cursor.Take();
  } else if (selector == 'O') {
    cursor.Take();
  }

  bool negative = false;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') {
    negative = cursor.Peek() == '-';
    cursor.Take();
  }

  // A digit that carries the number past 32 bits is taken and ends it; the
  // number keeps its low 32 bits (it wraps), and is then signed and read
  // like any other. A type suffix after it is refused.
  std::uint32_t bits = 0;
  bool carried_past_32_bits = false;
  for (int digit = RadixDigit(cursor.Peek(), base); digit >= 0;
       digit = RadixDigit(cursor.Peek(), base)) {
    cursor.Take();
    const std::uint64_t next = std::uint64_t{bits} * base + static_cast<std::uint64_t>(digit);
    bits = static_cast<std::uint32_t>(next);
    if (next > UINT32_MAX) {
      carried_past_32_bits = true;
      break;
    }
  }
  if (negative) bits = 0u - bits;

  const bool sixteen_bits = (bits >> 16) == 0 && cursor.Peek() != '&';
  number.value = sixteen_bits ? static_cast<double>(static_cast<std::int16_t>(bits))
                              : static_cast<double>(static_cast<std::int32_t>(bits));
  number.integer_form = !carried_past_32_bits;
}

bool IsWholeNumberIn(double value, double lowest, double highest) {
  return value >= lowest && value <= highest && value == std::trunc(value);
}

}  // namespace

NumberReading NumberFromLine(std::string_view line) {
  LineCursor cursor(line);
  ScannedNumber number;
  if (cursor.PeekAfterBlanks() == '&') {
    ScanRadix(cursor, number);
  } else if (ScanDecimal(cursor, number) == ScaleResult::kOverflow) {
    return {ReadOutcome::kOverflow, 0.0f};
  }

  switch (cursor.Peek()) {
    case '!':
    case '#':
      cursor.Take();
      break;
    case '%':
      cursor.Take();
      if (!number.integer_form || !IsWholeNumberIn(number.value, -32768.0, 32767.0)) {
        return {ReadOutcome::kTypeMismatch, 0.0f};
      }
      break;
    case '&':
      cursor.Take();
      if (!number.integer_form ||
          !IsWholeNumberIn(number.value, -2147483648.0, 2147483647.0)) {
        return {ReadOutcome::kTypeMismatch, 0.0f};
      }
      break;
    default:
      break;
  }

  cursor.SkipBlanks();
  if (!cursor.AtEnd()) return {ReadOutcome::kNotOneNumber, 0.0f};

  if (std::fabs(number.value) >= kBinary32OverflowThreshold) {
    return {ReadOutcome::kOverflow, 0.0f};
  }
  return {ReadOutcome::kNumber, static_cast<float>(number.value)};
}

std::string_view RefusalReason(ReadOutcome outcome) {
  switch (outcome) {
    case ReadOutcome::kOverflow:
      return "Overflow";
    case ReadOutcome::kTypeMismatch:
      return "Type mismatch";
    case ReadOutcome::kNumber:
    case ReadOutcome::kNotOneNumber:
      break;
  }
  return kRedoFromStart;
}

}  // namespace quorvantel::numbers
