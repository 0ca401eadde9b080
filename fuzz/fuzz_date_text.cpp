// DateText over every bit pattern of its three floats, with either pad. The
// text is three fields joined by "/" (a number's text never holds one). Each
// finite field reads back with NumberFromLine, pad and all, to within the 7
// significant digits the program shows; a whole number of fewer than 8
// digits reads back exactly and is written as its plain decimal digits, a
// one-digit number 0 to 9 in the first field after the pad and in the second
// after a "0". The first two fields are never shorter than two characters;
// nothing but a one-character text is padded, so no field but the first
// with the blank pad starts with a blank. Infinities and NaNs show as the
// program's special texts, with their sign. The text is always the one the
// general number text makes for every field (GeneralDateText), and the one
// PutDateText writes.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "numbers/date_text.hpp"
#include "numbers/number_reading.hpp"

using quorvantel::numbers::DateText;
using quorvantel::numbers::NumberFromLine;
using quorvantel::numbers::NumberReading;
using quorvantel::numbers::ReadOutcome;
namespace numbers = quorvantel::numbers;

namespace {

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == '/') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a whole number below 10^7 in magnitude, as DateText writes it.
std::string WholeFieldText(float value, int field, std::string_view pad) {
  const long whole = std::lround(value);
  std::string text = std::to_string(whole);
  if (whole >= 0 && whole <= 9 && field < 2) text.insert(0, field == 0 ? pad : "0");
  return text;
}

void CheckSpecialField(const std::string& field, float value) {
  const bool negative = !field.empty() && field[0] == '-';
  const std::string_view body = std::string_view(field).substr(negative ? 1 : 0);
  if (std::isinf(value)) {
    QV_REQUIRE(body == "1.#INF");
    QV_REQUIRE(negative == std::signbit(value));
  } else {
    QV_REQUIRE(body == "1.#NAN" || body == "1.#IND");
  }
}

void CheckFiniteField(const std::string& field, float value, int field_number,
                      std::string_view pad) {
  const bool padded = field.size() == 2 && field_number < 2 && IsDigit(field[1]) &&
                      field[0] == (field_number == 0 ? pad[0] : '0');
  if (field[0] == ' ') QV_REQUIRE(padded && pad == numbers::kMiladiPad && field_number == 0);

  const NumberReading reading = NumberFromLine(field);
  QV_REQUIRE(reading.outcome == ReadOutcome::kNumber);
  const double read = reading.value;
  const double exact = value;
  // 7 significant digits are within half a unit of the 7th digit, 5 parts in
  // 10^7 of the value at most; the reading adds at most one rounding to a
  // float (relative 2^-24, or half the smallest subnormal).
  const double allowed = std::fabs(exact) * (5e-7 + 1e-15) + std::fabs(exact) * 0x1p-24 + 0x1p-150;
  QV_REQUIRE(std::fabs(read - exact) <= allowed);

  if (std::trunc(value) == value && std::fabs(value) < 1e7f) {
    QV_REQUIRE(read == exact);
    QV_REQUIRE(field == WholeFieldText(value, field_number, pad));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader reader(data, size);
  const std::string_view pad = (reader.Byte() & 1) != 0 ? numbers::kHegiraPad : numbers::kMiladiPad;
  // Small whole numbers, the usual content of a date, come as often as raw
  // bit patterns: the low bit of each choice byte says which.
  float values[3];
  for (float& value : values) {
    const std::uint8_t choice = reader.Byte();
    const std::uint32_t word = reader.Word();
    if ((choice & 1) != 0) {
      value = std::bit_cast<float>(word);
    } else {
      value = static_cast<float>(static_cast<std::int32_t>(word) % (choice < 128 ? 40 : 100000));
    }
  }

  const std::string text = DateText(values[0], values[1], values[2], pad);
  QV_REQUIRE(text == numbers::GeneralDateText(values[0], values[1], values[2], pad));
  char put[numbers::kLongestDateText];
  const std::size_t put_length = numbers::PutDateText(put, values[0], values[1], values[2], pad[0]);
  QV_REQUIRE(std::string_view(put, put_length) == text);
  const std::vector<std::string> fields = Fields(text);
  QV_REQUIRE(fields.size() == 3);
  for (int i = 0; i < 3; ++i) {
    const std::string& field = fields[static_cast<std::size_t>(i)];
    QV_REQUIRE(!field.empty() && field.size() <= 13);
    if (i < 2) QV_REQUIRE(field.size() >= 2);
    if (std::isfinite(values[i])) {
      CheckFiniteField(field, values[i], i, pad);
    } else {
      CheckSpecialField(field, values[i]);
    }
  }
  return 0;
}
