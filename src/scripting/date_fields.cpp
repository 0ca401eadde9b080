#include "scripting/date_fields.hpp"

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

}  // namespace

DateFieldsReading ReadDateFields(std::string_view text) {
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
