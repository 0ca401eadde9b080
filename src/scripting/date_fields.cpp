#include "scripting/date_fields.hpp"

#include <cstdint>

#include "numbers/number_reading.hpp"

namespace quorvantel::scripting {

namespace {

// The most digits a plain field may have: its value, below 10^9, is then
// exact in a uint32_t and in a double.
constexpr int kMostPlainDigits = 9;

// Reads one field of plain digits ending at `end` or at a "/", leaving `at`
// on what follows it; false when the field is empty, too long or holds
// anything but digits before its end.
bool ReadPlainField(const char*& at, const char* end, float& value) {
  const char* const first = at;
  std::uint32_t whole = 0;
  while (at != end && *at >= '0' && *at <= '9') {
    if (at - first == kMostPlainDigits) return false;
    whole = whole * 10 + static_cast<std::uint32_t>(*at - '0');
    ++at;
  }
  if (at == first) return false;
  // The grammar takes the digits as a whole number (leading zeros add
  // nothing), below 10^18 and so exact in the wide format, scales
  // it by no power of ten, rounds it to binary64 and then to binary32.
  // Below 10^9 the first two steps are exact, which leaves the one rounding
  // here.
  value = static_cast<float>(static_cast<double>(whole));
  return true;
}

// The value of the field of `length` digits at `at`, the length 1 or 2 (a
// choice rather than a loop, as with the length), or 4.
float ShortFieldValue(const char* at, std::size_t length) {
  const auto digit = [at](std::size_t index) { return static_cast<std::uint32_t>(at[index] - '0'); };
  const std::uint32_t whole = length == 1 ? digit(0) : digit(0) * 10 + digit(1);
  // As in ReadPlainField (exact: below 100).
  return static_cast<float>(static_cast<double>(whole));
}

float YearValue(const char* at) {
  const auto digit = [at](std::size_t index) { return static_cast<std::uint32_t>(at[index] - '0'); };
  const std::uint32_t whole = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
  // As in ReadPlainField (exact: below 10^4).
  return static_cast<float>(static_cast<double>(whole));
}

// 1 for a digit, else 0: a number, so that several combine by "&" with no
// branch.
unsigned DigitBit(char c) { return static_cast<unsigned char>(c - '0') <= 9 ? 1u : 0u; }

// The length of a field of one or two digits at `at` followed by "/", or 0.
// Three characters must be there to be looked at. Whether the field has one
// digit or two changes from line to line, so it is worked out without a
// branch on it.
std::size_t ShortFieldLength(const char* at) {
  const unsigned one = at[1] == '/' ? 1u : 0u;
  const unsigned two = DigitBit(at[1]) & (at[2] == '/' ? 1u : 0u);
  return (DigitBit(at[0]) & (one | two)) != 0 ? 2 - std::size_t{one} : 0;
}

// Dates as most lines write them: a day and a month of one or two digits
// and a year of four. The fields are those ReadPlainField reads, to the same
// values; false for any other line.
bool ReadCommonDate(const char* at, const char* end, engine::DateTriple& date) {
  // The shortest such line, "1/1/2000", has 8 characters: the two looks at
  // three characters each stay inside it, and the year's are looked at only
  // once it is known to end the line.
  if (end - at < 8) return false;
  const std::size_t day_length = ShortFieldLength(at);
  const char* const month_at = at + day_length + 1;
  const std::size_t month_length = ShortFieldLength(month_at);
  const char* const year_at = month_at + month_length + 1;
  if ((day_length == 0) | (month_length == 0) | (end - year_at != 4) ||
      (DigitBit(year_at[0]) & DigitBit(year_at[1]) & DigitBit(year_at[2]) & DigitBit(year_at[3])) ==
          0) {
    return false;
  }
  date = {ShortFieldValue(at, day_length), ShortFieldValue(month_at, month_length),
          YearValue(year_at)};
  return true;
}

}  // namespace

// Nearly every line is of the shape digits/digits/digits, at most nine
// digits a field and nothing else: for those the grammar's reading reduces
// to the value of the digits, read here straight from the text. Any other
// text goes to the grammar.
bool ReadPlainDateFields(std::string_view text, engine::DateTriple& date) {
  const char* at = text.data();
  const char* const end = at + text.size();
  if (ReadCommonDate(at, end, date)) return true;
  const auto slash = [&] { return at != end && *at++ == '/'; };
  // Three separate values rather than an array, so that they stay in
  // registers.
  float day;
  float month;
  float year;
  if (!ReadPlainField(at, end, day) || !slash() || !ReadPlainField(at, end, month) || !slash() ||
      !ReadPlainField(at, end, year) || at != end) {
    return false;
  }
  date = {day, month, year};
  return true;
}

DateFieldsReading ReadDateFields(std::string_view text) {
  DateFieldsReading plain{true, {}, {}};
  if (ReadPlainDateFields(text, plain.date)) return plain;
  return ReadDateFieldsByGrammar(text);
}

DateFieldsReading ReadDateFieldsByGrammar(std::string_view text) {
  float values[3] = {};
  std::size_t start = 0;
  for (int field = 0; field < 3; ++field) {
    const std::size_t slash = text.find('/', start);
    const bool last = field == 2;
    if (last != (slash == std::string_view::npos)) return {false, {}, numbers::kRedoFromStart};
    const std::string_view piece =
        text.substr(start, last ? std::string_view::npos : slash - start);
    const numbers::NumberReading reading = numbers::NumberFromLine(piece);
    if (reading.outcome != numbers::ReadOutcome::kNumber) {
      return {false, {}, numbers::RefusalReason(reading.outcome)};
    }
    values[field] = reading.value;
    start = slash + 1;
  }
  return {true, {values[0], values[1], values[2]}, {}};
}

}  // namespace quorvantel::scripting
