/*
 * Reads an ISO 8601 date by fixed positions counted from the end of the trimmed text. Text of
 * another shape returns early with `iso` not set; text of that shape comes back with either a
 * problem or a date. Miladi input is checked as Gregorian, then carried through the day count into
 * the program's own calendar.
 */
#include "scripting/iso_date_input.hpp"

#include "engine/civil_days.hpp"
#include "formats/names.hpp"

namespace quorvantel::scripting {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of text[from, to) as a number; false when one is not a digit.
bool Digits(std::string_view text, long& value) {
  // There is no overflow check: the caller's length limit keeps the longest field, the year, to
  // six digits.
  value = 0;
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// February is given without its leap day, which ReadIsoDate adds.
constexpr int kGregorianMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

IsoDateInput ReadIsoDate(std::string_view text, bool hegira) {
  IsoDateInput input;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return input;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  bool negative = false;
  // The sign goes before the length is measured, so the year has four to six digits with or
  // without one.
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // YYYY...-MM-DD: the month and the day the last five characters.
  if (text.size() < 10 || text.size() > 12 || text[text.size() - 3] != '-' ||
      text[text.size() - 6] != '-') {
    return input;
  }
  long year = 0;
  long month = 0;
  long day = 0;
  if (!Digits(text.substr(0, text.size() - 6), year) ||
      !Digits(text.substr(text.size() - 5, 2), month) ||
      !Digits(text.substr(text.size() - 2, 2), day)) {
    return input;
  }
  input.iso = true;
  if (negative) year = -year;
  if (month < 1 || month > 12) {
    input.problem = "no month " + std::to_string(month);
    return input;
  }
  // A Hegira date is passed on as written, with only its month checked here.
  if (hegira) {
    input.date = {static_cast<engine::Real>(day), static_cast<engine::Real>(month),
                  static_cast<engine::Real>(year)};
    return input;
  }
  const int y = static_cast<int>(year);
  const int m = static_cast<int>(month);
  // 1900-02-29 is refused with a last day of 28, while 2000-02-29 passes with 29.
  const int last = kGregorianMonthDays[m - 1] + (m == 2 && engine::IsGregorianLeapYear(y) ? 1 : 0);
  if (day < 1 || day > last) {
    input.problem = "no " + std::to_string(day) + " " +
                    std::string(formats::kEnglishMiladiMonthNames[m - 1]) + " in " +
                    std::to_string(y) + " (ISO 8601)";
    return input;
  }
  // 1582-10-15 stays as it is, but 1582-10-14, the day before, becomes 4 October 1582.
  const engine::CivilDate miladi =
      engine::MiladiFromDays(engine::DaysFromGregorian({static_cast<int>(day), m, y}));
  input.date = {static_cast<engine::Real>(miladi.day), static_cast<engine::Real>(miladi.month),
                static_cast<engine::Real>(miladi.year)};
  return input;
}

}  // namespace quorvantel::scripting
