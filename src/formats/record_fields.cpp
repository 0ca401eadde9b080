#include "formats/record_fields.hpp"

#include <cmath>

#include "engine/civil_days.hpp"
#include "formats/shortest_float_text.hpp"

namespace quorvantel::formats {

namespace {

bool IsWhole(engine::Real value) {
  return std::isfinite(value) && std::fabs(value) < 1e9f && value == std::trunc(value);
}

void AppendPadded(std::string& out, engine::Real value, std::size_t width) {
  if (!IsWhole(value)) return AppendNumber(out, value);
  const long whole = static_cast<long>(value);
  if (whole < 0) out += '-';
  const std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

void AppendNumber(std::string& out, engine::Real value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (IsWhole(value)) {
    out += std::to_string(static_cast<long>(value));
    return;
  }
  AppendShortestFloatText(out, value);
}

void AppendIsoDate(std::string& out, const engine::DateTriple& date) {
  AppendPadded(out, date.year, 4);
  out += '-';
  AppendPadded(out, date.month, 2);
  out += '-';
  AppendPadded(out, date.day, 2);
}

std::string SlashedDateText(int day, int month, int year) {
  const auto two = [](int value) { return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value); };
  return two(day) + "/" + two(month) + "/" + std::to_string(year);
}

std::string_view CalendarName(const engine::MiladiDate& miladi) {
  const bool gregorian = engine::ReadsAsGregorian(miladi.day, miladi.month, miladi.year);
  return gregorian ? "gregorian" : "julian";
}

}  // namespace quorvantel::formats
