/*
 * Decides whether three floating-point fields name a day of the program's calendar, and moves such
 * a day by a number of days. MiladiProblem words the reason for a refusal, while IsDayInRange must
 * reach the same verdict without building text, so a rule changed in one has to change in the
 * other. AsCivilDay relies on IsDayInRange before it converts fields to integers, and its result
 * is what ShiftDays expects.
 */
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

}  // namespace

// The checks of MiladiProblem in a few comparisons: the fields inside their
// ranges (which NaN is not) and whole, which the integer they convert to
// tells exactly since each range lies within the integers a float holds
// exactly.
bool IsDayInRange(const engine::MiladiDate& miladi) {
  // Year 0 lies between the two bounds and passes here, so refusing it rests on IsMiladiDay below.
  if (!(miladi.year >= kFirstYear && miladi.year <= kLastYear && miladi.month >= 1 &&
        miladi.month <= 12 && miladi.day >= 1 && miladi.day <= 31)) {
    return false;
  }
  // Converted only after the range test, since casting NaN or a value too large for int is
  // undefined. A fraction shows up on the way back: 4.5 becomes 4, which differs from 4.5.
  const CivilDay day{static_cast<int>(miladi.day), static_cast<int>(miladi.month),
                     static_cast<int>(miladi.year)};
  return static_cast<engine::Real>(day.day) == miladi.day &&
         static_cast<engine::Real>(day.month) == miladi.month &&
         static_cast<engine::Real>(day.year) == miladi.year && engine::IsMiladiDay(day);
}

std::string MiladiProblem(const engine::MiladiDate& miladi) {
  return MiladiProblem(miladi, kFirstYear, kLastYear);
}

std::string MiladiProblem(const engine::MiladiDate& miladi, int first_year, int last_year) {
  // Wholeness comes first, which also stops NaN and infinity before the comparisons and casts
  // below.
  if (!IsWhole(miladi.day)) return "day " + Number(miladi.day) + " is not a whole number";
  if (!IsWhole(miladi.month)) return "month " + Number(miladi.month) + " is not a whole number";
  if (!IsWhole(miladi.year)) return "year " + Number(miladi.year) + " is not a whole number";
  // Tested ahead of the range, which would let 0 through between -4713 and 9999.
  if (miladi.year == 0) return "no year 0: -1 is the year before 1";
  if (miladi.year < static_cast<engine::Real>(first_year) ||
      miladi.year > static_cast<engine::Real>(last_year)) {
    return "year " + Number(miladi.year) + " is outside " + std::to_string(first_year) + "..." +
           std::to_string(last_year);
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
  // Needs month and year already checked: month - 1 indexes the names. 29 February 1900 fails
  // here, as that month ends on the 28th.
  if (miladi.day > engine::LastDayOfMiladiMonth(month, year)) return no_such_day();
  // The missing days lie inside October, so the month's length alone does not catch them: 10
  // October 1582 gets this far.
  if (engine::InTheReformGap({static_cast<int>(miladi.day), month, year})) {
    return no_such_day() + ": 15 October followed 4 October";
  }
  return {};
}

// The year has no bounds, and day 30 passes in every month; whether a given month has 30 days is
// not settled here.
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

// Day counts run on without a gap where the dates jump, so 4 October 1582 plus 1 gives 15 October
// 1582.
CivilDay ShiftDays(CivilDay day, int days) {
  return engine::MiladiFromDays(engine::DaysFromMiladi(day) + days);
}

// On false, `day` keeps the value it had.
bool AsCivilDay(const engine::MiladiDate& miladi, CivilDay& day) {
  if (!IsDayInRange(miladi)) return false;
  day = {static_cast<int>(miladi.day), static_cast<int>(miladi.month),
         static_cast<int>(miladi.year)};
  return true;
}

}  // namespace quorvantel::scripting
