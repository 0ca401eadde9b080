#include "scripting/date_fields.hpp"

#include <cstdint>

#include "numbers/number_reading.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kRedoFromStart = "Redo from start";

std::string_view ReasonOf(numbers::ReadOutcome outcome) {
  switch (outcome) {
    case numbers::ReadOutcome::kOverflow:
      return "Overflow";
    case numbers::ReadOutcome::kTypeMismatch:
      return "Type mismatch";
    default:
      return kRedoFromStart;
  }
}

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

}  // namespace

// Nearly every line is of the shape digits/digits/digits, at most nine
// digits a field and nothing else: for those the grammar's reading reduces
// to the value of the digits, read here straight from the text. Any other
// text goes to the grammar.
bool ReadPlainDateFields(std::string_view text, engine::DateTriple& date) {
  const char* at = text.data();
  const char* const end = at + text.size();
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
    if (last != (slash == std::string_view::npos)) return {false, {}, kRedoFromStart};
    const std::string_view piece =
        text.substr(start, last ? std::string_view::npos : slash - start);
    const numbers::NumberReading reading = numbers::NumberFromLine(piece);
    if (reading.outcome != numbers::ReadOutcome::kNumber) {
      return {false, {}, ReasonOf(reading.outcome)};
    }
    values[field] = reading.value;
    start = slash + 1;
  }
  return {true, {values[0], values[1], values[2]}, {}};
}

}  // namespace quorvantel::scripting
