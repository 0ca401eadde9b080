#include "scripting/line_conversion.hpp"

#include "scripting/date_fields.hpp"
#include "engine/error_messages.hpp"
#include "scripting/quoted_input.hpp"
#include "engine/fault.hpp"

namespace quorvantel::scripting {

namespace {
constexpr std::string_view kNoMiladiDate = "no Miladi date has this Hegira date";
}

LineConverter::LineConverter(Direction direction, const formats::OutputFormat& format)
    : direction_(direction), format_(&format) {}

void LineConverter::Convert(std::string_view text, unsigned long line_number,
                            ConvertedLines& into) {
  const DateFieldsReading reading = ReadDateFields(text);
  if (!reading.ok) return Refuse(text, line_number, reading.reason, into);
  try {
    if (direction_ == Direction::kToHegira) {
      format_->Append(converter_.Convert(reading.date), into.results);
      return;
    }
    const std::vector<engine::Conversion> matches = converter_.MiladiDatesOf(reading.date);
    if (matches.empty()) return Refuse(text, line_number, kNoMiladiDate, into);
    // All lines of the matches, or none of them when one faults.
    matches_.clear();
    for (const engine::Conversion& match : matches) format_->Append(match, matches_);
    into.results += matches_;
  } catch (const Fault& fault) {
    Refuse(text, line_number, MessageText(fault.number()), into);
  }
}

void LineConverter::Refuse(std::string_view text, unsigned long line_number,
                           std::string_view reason, ConvertedLines& into) {
  std::string message;
  if (line_number != 0) message += "line " + std::to_string(line_number) + ": ";
  AppendQuotedInput(message, text);
  message += ": ";
  message += reason;
  into.messages.push_back({into.results.size(), std::move(message)});
}

}  // namespace quorvantel::scripting
