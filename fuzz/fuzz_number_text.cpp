// NumberText over every bit pattern of a float: the text is 2 to 13
// characters of the number alphabet in the form the program shows, a finite
// value's text reads back as a number, and a float that 7 significant
// digits already name exactly (its shortest round-trip decimal form has at
// most 7 digits) reads back to the same float.
//
// Exceptions, by the rules themselves, listed rather than weakened (a run
// over all 2^32 bit patterns found these and no others):
// - Shown differently after reading: the floats just above the ones nearest
//   to 10^-38 and 10^28 (magnitudes 006CE3EF-006CE3F2 and 6E013F3A-6E013F3D,
//   both signs) are shown as 1E-38 and 1E+28, because the digits are rounded
//   to 16 places before 7; those texts read back to the nearest floats,
//   their neighbours. Their shortest forms need 8 digits.
// - Seven digits that do not come back: 7.038531E-26 (magnitude 15AE43FD,
//   both signs) is the float's own shortest form, but the reading goes
//   through binary64, and the binary64 nearest to 7.038531E-26 is exactly
//   halfway between two floats, so the last rounding goes to the even
//   neighbour 15AE43FE.
// Negative zero is shown as zero and reads back as +0, equal in value.

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"

using quorvantel::numbers::NumberFromLine;
using quorvantel::numbers::NumberReading;
using quorvantel::numbers::NumberText;
using quorvantel::numbers::ReadOutcome;
using quorvantel::numbers::TrimLeft;

namespace {

bool ShownDifferentlyAfterReading(std::uint32_t bits) {
  const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
  return (magnitude >= 0x006CE3EFu && magnitude <= 0x006CE3F2u) ||
         (magnitude >= 0x6E013F3Au && magnitude <= 0x6E013F3Du);
}

bool ReadsBackToANeighbour(std::uint32_t bits) { return (bits & 0x7FFFFFFFu) == 0x15AE43FDu; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional point, then optionally E, a sign and two digits;
// at most 7 significant digits and at least one digit.
bool IsShownNumber(std::string_view body) {
  std::size_t i = 0;
  int digits = 0;
  int significant = 0;
  bool point = false;
  for (; i < body.size() && body[i] != 'E'; ++i) {
    if (body[i] == '.') {
      if (point) return false;
      point = true;
    } else if (IsDigit(body[i])) {
      ++digits;
      if (significant > 0 || body[i] != '0') ++significant;
    } else {
      return false;
    }
  }
  if (digits == 0 || significant > 7) return false;
  if (i == body.size()) return true;
  const std::string_view exponent = body.substr(i + 1);
  return exponent.size() == 3 && (exponent[0] == '+' || exponent[0] == '-') &&
         IsDigit(exponent[1]) && IsDigit(exponent[2]);
}

int ShortestSignificantDigits(float value) {
  std::array<char, 64> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific);
  int count = 0;
  for (const char* p = buffer.data(); p != result.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader input(data, size);
  const std::uint32_t bits = input.Word();
  const float value = std::bit_cast<float>(bits);
  const std::string text = NumberText(value);

  QV_REQUIRE(text.size() >= 2 && text.size() <= 13);
  QV_REQUIRE(text[0] == ' ' || text[0] == '-');
  QV_REQUIRE((text[0] == '-') == (std::signbit(value) && value != 0.0f) || std::isnan(value));
  const std::string_view body = std::string_view(text).substr(1);

  if (std::isnan(value)) {
    QV_REQUIRE(body == "1.#NAN" || body == "1.#IND");
    return 0;
  }
  if (std::isinf(value)) {
    QV_REQUIRE(body == "1.#INF");
    return 0;
  }
  QV_REQUIRE(IsShownNumber(body));
  QV_REQUIRE(TrimLeft(text) == (text[0] == ' ' ? text.substr(1) : text));

  const NumberReading reading = NumberFromLine(text);
  QV_REQUIRE(reading.outcome == ReadOutcome::kNumber);
  QV_REQUIRE((NumberText(reading.value) == text) != ShownDifferentlyAfterReading(bits));
  if (ShortestSignificantDigits(value) <= 7) {
    QV_REQUIRE((reading.value == value) != ReadsBackToANeighbour(bits));
  }
  return 0;
}
