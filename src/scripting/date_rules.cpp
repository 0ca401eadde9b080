#include "scripting/date_rules.hpp"

#include <cmath>
#include <string_view>

#include "formats/names.hpp"
#include "formats/record_fields.hpp"

namespace quorvantel::scripting {

namespace {

bool IsWhole(engine::Real value) { return std::isfinite(value) && value == std::trunc(value); }

std::string Number(engine::Real value) {
  std::string text;
  formats::AppendNumber(text, value);
  return text;
}

bool IsLeapYear(int year) {
  if (year < 1582) {
    // The Julian rule counts the years astronomically: -1 is year 0.
    const int counted = year < 0 ? year + 1 : year;
    return counted % 4 == 0;
  }
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool InTheGap(int day, int month, int year) {
  return year == 1582 && month == 10 && day >= 5 && day <= 14;
}

}  // namespace

int DaysInMonth(int month, int year) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The checks of MiladiProblem in a few comparisons: the fields inside their
// ranges (which NaN is not) and whole, which the integer they convert to
// tells exactly since each range lies within the integers a float holds
// exactly.
bool IsDayInRange(const engine::MiladiDate& miladi) {
  if (!(miladi.year >= kFirstYear && miladi.year <= kLastYear && miladi.month >= 1 &&
        miladi.month <= 12 && miladi.day >= 1 && miladi.day <= 31)) {
    return false;
  }
  const int day = static_cast<int>(miladi.day);
  const int month = static_cast<int>(miladi.month);
  const int year = static_cast<int>(miladi.year);
  return static_cast<engine::Real>(day) == miladi.day &&
         static_cast<engine::Real>(month) == miladi.month &&
         static_cast<engine::Real>(year) == miladi.year && day <= DaysInMonth(month, year) &&
         !InTheGap(day, month, year);
}

std::string MiladiProblem(const engine::MiladiDate& miladi) {
  if (!IsWhole(miladi.day)) return "day " + Number(miladi.day) + " is not a whole number";
  if (!IsWhole(miladi.month)) return "month " + Number(miladi.month) + " is not a whole number";
  if (!IsWhole(miladi.year)) return "year " + Number(miladi.year) + " is not a whole number";
  if (miladi.year == 0) return "no year 0: -1 is the year before 1";
  if (miladi.year < kFirstYear || miladi.year > kLastYear) {
    return "year " + Number(miladi.year) + " is outside " + std::to_string(kFirstYear) + "..." +
           std::to_string(kLastYear);
  }
  if (miladi.month < 1 || miladi.month > 12) return "no month " + Number(miladi.month);
  const int month = static_cast<int>(miladi.month);
  const int year = static_cast<int>(miladi.year);
  if (miladi.day < 1) return "no day " + Number(miladi.day);
  const auto no_such_day = [&] {
    return "no " + Number(miladi.day) + " " +
           std::string(formats::kEnglishMiladiMonthNames[month - 1]) + " in " +
           std::to_string(year);
  };
  if (miladi.day > DaysInMonth(month, year)) return no_such_day();
  if (InTheGap(static_cast<int>(miladi.day), month, year)) {
    return no_such_day() + ": 15 October followed 4 October";
  }
  return {};
}

std::string HegiraProblem(const engine::HegiraDate& hegira) {
  if (!IsWhole(hegira.day)) return "day " + Number(hegira.day) + " is not a whole number";
  if (!IsWhole(hegira.month)) return "month " + Number(hegira.month) + " is not a whole number";
  if (!IsWhole(hegira.year)) return "year " + Number(hegira.year) + " is not a whole number";
  if (hegira.month < 1 || hegira.month > 12) return "no month " + Number(hegira.month);
  if (hegira.day < 1 || hegira.day > 30) {
    return "no day " + Number(hegira.day) + ": a Hegira month has 29 or 30";
  }
  return {};
}

CivilDay ShiftDays(CivilDay day, int days) {
  for (; days > 0; --days) {
    if (day.year == 1582 && day.month == 10 && day.day == 4) {
      day.day = 15;
    } else if (day.day < DaysInMonth(day.month, day.year)) {
      ++day.day;
    } else {
      day.day = 1;
      if (++day.month > 12) {
        day.month = 1;
        day.year = day.year == -1 ? 1 : day.year + 1;
      }
    }
  }
  for (; days < 0; ++days) {
    if (day.year == 1582 && day.month == 10 && day.day == 15) {
      day.day = 4;
    } else if (day.day > 1) {
      --day.day;
    } else {
      if (--day.month < 1) {
        day.month = 12;
        day.year = day.year == 1 ? -1 : day.year - 1;
      }
      day.day = DaysInMonth(day.month, day.year);
    }
  }
  return day;
}

bool AsCivilDay(const engine::MiladiDate& miladi, CivilDay& day) {
  if (!IsDayInRange(miladi)) return false;
  day = {static_cast<int>(miladi.day), static_cast<int>(miladi.month),
         static_cast<int>(miladi.year)};
  return true;
}

}  // namespace quorvantel::scripting
