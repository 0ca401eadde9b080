// NumberFromLine over arbitrary typed lines: the answer depends on the line
// alone, and a number it gives, shown with NumberText, reads back as a
// number (the special texts 1.#INF, 1.#IND and 1.#NAN are not numbers by
// design, so a value shown that way is not read back).
//
// Blanks are skipped everywhere inside a decimal number, so a line that does
// not start with a radix number ("&") gives the same answer with a blank
// between every two characters and at both ends; when it starts with no sign
// either, a leading "+" changes nothing, and a leading "-" only negates (a
// "%" or "&" suffix aside, whose range is not symmetric).
//
// Plain decimal lines (an optional sign, digits with at most one point, an
// optional exponent) are also read a second way: the C library's correctly
// rounded strtold reads the first 18 significant digits with the power of
// ten they stand at, and that is rounded to binary64 and then to binary32,
// as the grammar does. Where the grammar scales by an exact power of ten
// (10^-27 to 10^27) it rounds the exact value once to the wide format, just
// as strtold does, so the two readings must give the same float. Beyond, the
// tabulated power and the scaling each add a rounding of at most one unit of
// the wide format; the grammar's float must then lie between the second
// reading's floats for values 2^-60 apart on either side. Such a line is
// checked as the input holds it and as built from the input's bytes, which
// make plain lines of every shape, then with blanks put in and a "+" before
// it.

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"

using quorvantel::numbers::NumberFromLine;
using quorvantel::numbers::NumberReading;
using quorvantel::numbers::NumberText;
using quorvantel::numbers::ReadOutcome;

namespace {

bool SameAnswer(const NumberReading& a, const NumberReading& b) {
  if (a.outcome != b.outcome) return false;
  return a.outcome != ReadOutcome::kNumber ||
         std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

bool IsSpecialText(const std::string& text) { return text.find('#') != std::string::npos; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char FirstNonBlank(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  return at == std::string_view::npos ? '\0' : line[at];
}

// The line with a blank before, between and after all its characters.
std::string Spread(std::string_view line) {
  std::string spread = " ";
  for (const char c : line) {
    spread += c;
    spread += ' ';
  }
  return spread;
}

// A plain decimal line taken apart: the sign, the significant digits of the
// mantissa (leading zeros removed), the number of digits after the point,
// and the exponent (saturated far beyond any that matters).
struct PlainDecimal {
  bool negative = false;
  std::string significant;
  long after_point = 0;
  long exponent = 0;
};

constexpr long kExponentSaturation = 10000000;

std::optional<PlainDecimal> ParsePlain(std::string_view line) {
  PlainDecimal plain;
  std::size_t at = 0;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) plain.negative = line[at++] == '-';
  bool point = false;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (IsDigit(c)) {
      if (!plain.significant.empty() || c != '0') plain.significant += c;
      if (point) ++plain.after_point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (at < line.size()) {
    const char letter = line[at];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return std::nullopt;
    ++at;
    bool exponent_negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-'))
      exponent_negative = line[at++] == '-';
    for (; at < line.size(); ++at) {
      if (!IsDigit(line[at])) return std::nullopt;
      plain.exponent = std::min(kExponentSaturation, plain.exponent * 10 + (line[at] - '0'));
    }
    if (exponent_negative) plain.exponent = -plain.exponent;
  }
  return plain;
}

// What the grammar makes of a magnitude held in the wide format: binary64,
// then binary32; too large for either is an overflow (+infinity here).
float Binary32Of(long double magnitude) {
  if (!(magnitude < static_cast<long double>(DBL_MAX))) return INFINITY;
  return static_cast<float>(static_cast<double>(magnitude));
}

NumberReading AsReading(float magnitude, bool negative) {
  if (std::isinf(magnitude)) return {ReadOutcome::kOverflow, 0.0f};
  return {ReadOutcome::kNumber, negative ? -magnitude : magnitude};
}

void CheckAgainstSecondReading(std::string_view line, const PlainDecimal& plain) {
  const NumberReading reading = NumberFromLine(line);
  if (plain.significant.empty()) {
    // Only zeros: +0 whatever the sign.
    QV_REQUIRE(reading.outcome == ReadOutcome::kNumber);
    QV_REQUIRE(std::bit_cast<std::uint32_t>(reading.value) == 0u);
    return;
  }
  const std::size_t kept = std::min<std::size_t>(plain.significant.size(), 18);
  const long dropped = static_cast<long>(plain.significant.size() - kept);
  const long power = plain.exponent - plain.after_point + dropped;
  const std::string text = plain.significant.substr(0, kept) + "e" + std::to_string(power);
  const long double magnitude = std::strtold(text.c_str(), nullptr);

  if (power >= -27 && power <= 27) {
    QV_REQUIRE(SameAnswer(reading, AsReading(Binary32Of(magnitude), plain.negative)));
    return;
  }
  const long double margin = std::ldexp(magnitude, -60);
  const float low = Binary32Of(magnitude - margin);
  const float high = Binary32Of(magnitude + margin);
  if (reading.outcome == ReadOutcome::kOverflow) {
    QV_REQUIRE(std::isinf(high));
    return;
  }
  QV_REQUIRE(reading.outcome == ReadOutcome::kNumber);
  QV_REQUIRE(std::signbit(reading.value) == plain.negative);
  const float got = std::fabs(reading.value);
  QV_REQUIRE(low <= got && got <= high);
}

// A plain decimal line made from the input's bytes: sign, digits before and
// after an optional point (leading zeros as often as not), an optional
// exponent with its letter and sign.
std::string PlainLineFrom(quorvantel::fuzzing::InputReader& reader) {
  const std::uint8_t shape = reader.Byte();
  std::string line;
  if ((shape & 3) == 1) line += '+';
  if ((shape & 3) == 2) line += '-';
  const int before = reader.Byte() % 24;
  const int after = reader.Byte() % 24;
  const int zeros = (shape & 0x10) != 0 ? reader.Byte() % 40 : 0;
  for (int i = 0; i < before; ++i) line += static_cast<char>('0' + reader.Byte() % 10);
  if ((shape & 4) != 0) {
    line += '.';
    line.append(static_cast<std::size_t>(zeros), '0');
    for (int i = 0; i < after; ++i) line += static_cast<char>('0' + reader.Byte() % 10);
  }
  if ((shape & 8) != 0) {
    line += "EeDd"[(shape >> 5) & 3];
    const std::uint8_t exponent_shape = reader.Byte();
    if ((exponent_shape & 3) == 1) line += '+';
    if ((exponent_shape & 3) == 2) line += '-';
    const std::uint32_t exponent = reader.Word();
    if ((exponent_shape & 4) == 0) {
      const std::uint32_t bound = (exponent_shape & 8) != 0 ? 400 : 40;
      line += std::to_string(exponent % bound);
    } else if ((exponent_shape & 8) == 0) {
      line += std::to_string(exponent);  // up to ten digits: saturates
    }                                    // else an exponent letter without digits, exponent 0
  }
  return line;
}

// Blanks before the characters that a mask picks, and a "+" in front when
// the line has no sign of its own.
std::string WithBlanksAndPlus(std::string_view line, std::uint32_t mask) {
  std::string out;
  if (FirstNonBlank(line) != '+' && FirstNonBlank(line) != '-') out += '+';
  for (std::size_t at = 0; at < line.size(); ++at) {
    if ((mask >> (at % 32)) & 1u) out += ' ';
    out += line[at];
  }
  if ((mask & 1u) != 0) out += "  ";
  return out;
}

void CheckPlainLine(std::string_view line, std::uint32_t mask) {
  const std::optional<PlainDecimal> plain = ParsePlain(line);
  QV_REQUIRE(plain.has_value());
  CheckAgainstSecondReading(line, *plain);
  QV_REQUIRE(SameAnswer(NumberFromLine(line), NumberFromLine(WithBlanksAndPlus(line, mask))));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const NumberReading first = NumberFromLine(line);
  // A copy at another address: nothing may depend on where the line lives.
  const std::string copy = line;
  QV_REQUIRE(SameAnswer(first, NumberFromLine(copy)));

  const char lead = FirstNonBlank(line);
  if (lead != '&') {
    QV_REQUIRE(SameAnswer(first, NumberFromLine(Spread(line))));
    if (lead != '+' && lead != '-') {
      QV_REQUIRE(SameAnswer(first, NumberFromLine("+" + line)));
      if (line.find_first_of("%&") == std::string::npos) {
        const NumberReading negated = NumberFromLine("-" + line);
        QV_REQUIRE(negated.outcome == first.outcome);
        if (first.outcome == ReadOutcome::kNumber) QV_REQUIRE(negated.value == -first.value);
      }
    }
  }
  if (const std::optional<PlainDecimal> plain = ParsePlain(line))
    CheckAgainstSecondReading(line, *plain);

  quorvantel::fuzzing::InputReader reader(data, size);
  const std::uint32_t mask = reader.Word();
  CheckPlainLine(PlainLineFrom(reader), mask);

  if (first.outcome != ReadOutcome::kNumber) return 0;
  const std::string text = NumberText(first.value);
  if (IsSpecialText(text)) return 0;
  const NumberReading again = NumberFromLine(text);
  QV_REQUIRE(again.outcome == ReadOutcome::kNumber);
  return 0;
}
