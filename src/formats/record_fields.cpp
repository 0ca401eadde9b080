/*
 * Writes the numbers and dates of the output records, appending to the caller's string. Date parts
 * arrive as floating-point values that need not be whole, so each writer tests them before casting
 * to integers. A date that fails its test is written as it was entered, day/month/year, instead of
 * in the dashed form.
 */
#include "formats/record_fields.hpp"

#include <cmath>

#include "engine/civil_days.hpp"
#include "formats/shortest_float_text.hpp"

namespace quorvantel::formats {

namespace {

bool IsWhole(engine::Real value) {
  // Below 1e9 a value fits a 32-bit int or long, so casts made after this test cannot overflow.
  return std::isfinite(value) && std::fabs(value) < 1e9f && value == std::trunc(value);
}

void AppendPadded(std::string& out, engine::Real value, std::size_t width) {
  if (!IsWhole(value)) return AppendNumber(out, value);
  const long whole = static_cast<long>(value);
  // The sign goes before the zeros and does not count towards the width: -5 at width 4 gives
  // "-0005".
  if (whole < 0) out += '-';
  const std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

void AppendEntered(std::string& out, const engine::DateTriple& date);

}  // namespace

void AppendNumber(std::string& out, engine::Real value) {
  // JSON has no spelling for NaN or infinity, so both become null.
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
  // Only wholeness is tested, not whether the day exists: 31/2/1445 still gives "1445-02-31".
  if (!IsWhole(date.day) || !IsWhole(date.month) || !IsWhole(date.year)) {
    return AppendEntered(out, date);
  }
  AppendPadded(out, date.year, 4);
  out += '-';
  AppendPadded(out, date.month, 2);
  out += '-';
  AppendPadded(out, date.day, 2);
}

namespace {

void AppendEntered(std::string& out, const engine::DateTriple& date) {
  AppendNumber(out, date.day);
  out += '/';
  AppendNumber(out, date.month);
  out += '/';
  AppendNumber(out, date.year);
}

}  // namespace

bool HasIsoDate(const engine::MiladiDate& miladi) {
  return IsWhole(miladi.day) && IsWhole(miladi.month) && IsWhole(miladi.year) &&
         engine::IsMiladiDay({static_cast<int>(miladi.day), static_cast<int>(miladi.month),
                              static_cast<int>(miladi.year)});
}

void AppendIsoMiladiDate(std::string& out, const engine::MiladiDate& miladi) {
  if (!HasIsoDate(miladi)) return AppendEntered(out, miladi);
  const engine::CivilDate day{static_cast<int>(miladi.day), static_cast<int>(miladi.month),
                              static_cast<int>(miladi.year)};
  // The day count carries a Julian date over to the Gregorian calendar that ISO 8601 uses: a
  // Julian 4 October 1582 is written 1582-10-14.
  const engine::CivilDate iso = engine::GregorianFromDays(engine::DaysFromMiladi(day));
  if (iso.year > 9999) out += '+';
  AppendPadded(out, static_cast<engine::Real>(iso.year), 4);
  out += '-';
  AppendPadded(out, static_cast<engine::Real>(iso.month), 2);
  out += '-';
  AppendPadded(out, static_cast<engine::Real>(iso.day), 2);
}

std::string SlashedDateText(int day, int month, int year) {
  const auto two = [](int value) {
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
  };
  return two(day) + "/" + two(month) + "/" + std::to_string(year);
}

std::string_view CalendarName(const engine::MiladiDate& miladi) {
  const bool gregorian = engine::ReadsAsGregorian(miladi.day, miladi.month, miladi.year);
  return gregorian ? "gregorian" : "julian";
}

}  // namespace quorvantel::formats
