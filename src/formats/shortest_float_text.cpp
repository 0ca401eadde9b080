#include "formats/shortest_float_text.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace quorvantel::formats {

namespace {

// A decimal value digits × 10^(exponent − length + 1): `length` significant
// digits, the first of them nonzero, with `exponent` the power of ten of the
// first.
struct Decimal {
  std::uint32_t digits = 0;
  int length = 0;
  int exponent = 0;
};

constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};

// The digits of a decimal, `length` characters (no terminating zero).
void WriteDigits(const Decimal& decimal, char* text) {
  std::uint32_t digits = decimal.digits;
  for (int i = decimal.length - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
}

// The text of a decimal in scientific style, as the C library's "%.*e"
// writes it: d.ddde±XX, with a zero at the end.
int ScientificText(const Decimal& decimal, char* text) {
  char digits[10];
  WriteDigits(decimal, digits);
  int size = 0;
  text[size++] = digits[0];
  if (decimal.length > 1) {
    text[size++] = '.';
    for (int i = 1; i < decimal.length; ++i) text[size++] = digits[i];
  }
  text[size++] = 'e';
  text[size++] = decimal.exponent < 0 ? '-' : '+';
  const int magnitude = decimal.exponent < 0 ? -decimal.exponent : decimal.exponent;
  if (magnitude >= 100) text[size++] = static_cast<char>('0' + magnitude / 100);
  text[size++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[size++] = static_cast<char>('0' + magnitude % 10);
  text[size] = '\0';
  return size;
}

// The value correctly rounded to `length` significant digits (the C library
// rounds the exact binary value, to nearest with ties to even).
Decimal Rounded(double value, int length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*e", length - 1, value);
  Decimal decimal;
  decimal.length = length;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') decimal.digits = decimal.digits * 10 + static_cast<std::uint32_t>(*p - '0');
  }
  decimal.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
  return decimal;
}

// The binary32 value the decimal reads back as.
float ReadBack(const Decimal& decimal) {
  char text[32];
  ScientificText(decimal, text);
  return std::strtof(text, nullptr);
}

// The decimal of the same length one step in its last digit up or down,
// with the carry into a new power of ten: 9.99 up is 1.00e+1, 1.00 down is
// 9.99e−1.
Decimal Neighbour(Decimal decimal, bool up) {
  const std::uint32_t smallest = kPowersOfTen[decimal.length - 1];
  if (up) {
    if (++decimal.digits == smallest * 10) {
      decimal.digits = smallest;
      ++decimal.exponent;
    }
  } else {
    if (decimal.digits-- == smallest) {
      decimal.digits = smallest * 10 - 1;
      --decimal.exponent;
    }
  }
  return decimal;
}

// The shortest decimal that reads back as the positive finite `value`. Of
// the decimals of one length only the two around the value can lie in the
// interval that reads back as it: the nearest one (the correctly rounded
// one), and when that falls outside (the interval is lopsided at a power of
// two) the one on the other side of the value. Nine digits always read back.
Decimal Shortest(float value) {
  const double exact = value;
  for (int length = 1; length < 9; ++length) {
    const Decimal nearest = Rounded(exact, length);
    const float read = ReadBack(nearest);
    if (read == value) return nearest;
    // Reading rounds monotonically: a decimal below the value that does not
    // read back as it reads as a smaller float, one above as a greater one.
    const Decimal other = Neighbour(nearest, read < value);
    if (ReadBack(other) == value) return other;
  }
  return Rounded(exact, 9);
}

}  // namespace

void AppendShortestFloatText(std::string& out, float value) {
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) {
    out += '0';
    return;
  }
  Decimal decimal = Shortest(value);
  while (decimal.length > 1 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.length;
  }
  char digits[10];
  WriteDigits(decimal, digits);
  const int length = decimal.length;
  const int exponent = decimal.exponent;

  // Lengths of the two styles: fixed has a point when digits follow it, and
  // "0." and zeros before the digits of a value below one; scientific has a
  // point after the first of several digits and four characters of exponent
  // (a binary32's decimal exponent has at most two digits).
  const int fixed_length = exponent >= length - 1 ? exponent + 1
                           : exponent >= 0        ? length + 1
                                                  : length + 1 - exponent;
  const int scientific_length = length + (length > 1 ? 1 : 0) + 4;
  if (scientific_length < fixed_length) {
    char text[32];
    const int size = ScientificText(decimal, text);
    out.append(text, static_cast<std::size_t>(size));
  } else if (exponent >= length - 1) {
    // Digits that end before the point: the value is a whole number (its
    // float gap is above one), written exactly.
    char text[48];
    const int size = std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    out.append(text, static_cast<std::size_t>(size));
  } else if (exponent >= 0) {
    out.append(digits, static_cast<std::size_t>(exponent + 1));
    out += '.';
    out.append(digits + exponent + 1, static_cast<std::size_t>(length - exponent - 1));
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, static_cast<std::size_t>(length));
  }
}

}  // namespace quorvantel::formats
