#include "scripting/month_view.hpp"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "engine/civil_days.hpp"
#include "engine/conversion.hpp"
#include "formats/feast_days.hpp"
#include "formats/month_grid_text.hpp"
#include "formats/names.hpp"
#include "numbers/number_reading.hpp"
#include "scripting/after_sunset.hpp"
#include "scripting/icu_calendars.hpp"
#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kNotAMonth = "not a month: give MONTH/YEAR, the month 1 to 12";
constexpr std::string_view kMiladiYears = "the month view covers the Miladi years 1 to 9999";
std::string NoDays(const MonthViewSettings& settings) {
  const bool reckoning = settings.calendar == &DefaultCalendar();
  return "no day of " + std::string(reckoning ? "the reckoning" : settings.calendar->name) +
         " falls in that Hegira month";
}
constexpr std::string_view kNoToday = "the clock gives no date for the current month";
constexpr std::string_view kNoHegiraToday = "the calendar gives today no Hegira date";
struct Day {
  WholeDate miladi;
  WholeDate hegira;
  engine::Weekday weekday;
  std::string refused;  // why the calendar gives the day no Hegira date; empty when it does
  // Refused for lying beyond the years shown (or its evening's day after),
  // though its Hegira date is known where the calendar gives one.
  bool beyond_years = false;
};

// The outcome of ReadMonthYear. The reason points at string constants, so it stays valid after the
// call; it is empty when ok is true.
struct MonthYear {
  bool ok = false;
  int month = 0;
  int year = 0;
  std::string_view reason;
};

MonthYear ReadMonthYear(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos || text.find('/', slash + 1) != std::string_view::npos) {
    return {false, 0, 0, kNotAMonth};
  }
  float values[2];
  const std::string_view pieces[2] = {text.substr(0, slash), text.substr(slash + 1)};
  for (int i = 0; i < 2; ++i) {
    const numbers::NumberReading reading = numbers::NumberFromLine(pieces[i]);
    if (reading.outcome != numbers::ReadOutcome::kNumber) {
      return {false, 0, 0, numbers::RefusalReason(reading.outcome)};
    }
    values[i] = reading.value;
  }
  if (values[0] != std::floor(values[0]) || values[0] < 1 || values[0] > 12) {
    return {false, 0, 0, kNotAMonth};
  }
  if (values[1] != std::floor(values[1]) || values[1] < 1 || values[1] > 9999) {
    return {false, 0, 0, kMiladiYears};
  }
  return {true, static_cast<int>(values[0]), static_cast<int>(values[1]), {}};
}

// Civil days as day counts (engine/civil_days.hpp), converted one by one in
// the chosen calendar.
class DayWalk {
 public:
  explicit DayWalk(const MonthViewSettings& settings)
      : settings_(settings),
        calendar_(settings.calendar->make(settings.icu_library != nullptr ? settings.icu_library
                                                                          : kIcuLibrary)) {
    const YearRange years =
        settings.lenient ? settings.calendar->converted : settings.calendar->sound;
    outside_ = "outside the years " + std::to_string(years.first) + "..." +
               std::to_string(years.last) + " where " + std::string(settings.calendar->name) +
               (settings.lenient ? " converts" : "'s dates are sound (--lenient shows more)");
  }

  std::string problem() const { return calendar_->problem(); }

  Day At(int days) {
    Day day{engine::MiladiFromDays(days),
            {},
            static_cast<engine::Weekday>(engine::WeekdayOfDays(days) + 1),
            {},
            false};
    const YearRange years =
        settings_.lenient ? settings_.calendar->converted : settings_.calendar->sound;
    // --adjust=N gives each day the Hegira date of the day N days later, its
    // evening that of the day after.
    const int shifted = days + HegiraShift(settings_.adjust, settings_.after_sunset);
    const int evening_year =
        settings_.after_sunset ? engine::MiladiFromDays(days + 1).year : day.miladi.year;
    const bool shown = day.miladi.year >= 1 && day.miladi.year <= 9999;
    if (!shown || evening_year > 9999) {
      // Converted still where the calendar can, to tell where a Hegira
      // month at the end of the years ends.
      const CalendarReading hegira = calendar_->HegiraOf(shifted);
      if (hegira.ok) day.hegira = hegira.date;
      day.refused =
          shown ? EveningOutsideReason(days, "the month view's years 1 to 9999") : kMiladiYears;
      day.beyond_years = true;
    } else if (!years.Holds(day.miladi.year) || !years.Holds(evening_year)) {
      day.refused = outside_;
    } else if (!settings_.lenient && settings_.calendar == &DefaultCalendar() &&
               IsOutOfStep(shifted)) {
      day.refused = ShiftedOutOfStepReason(shifted, settings_.adjust, settings_.after_sunset);
    } else {
      const CalendarReading hegira = calendar_->HegiraOf(shifted);
      if (hegira.ok) {
        day.hegira = hegira.date;
      } else {
        day.refused = hegira.reason;
      }
    }
    return day;
  }

  // The days of a Miladi month.
  std::vector<Day> MiladiMonth(int month, int year) {
    const int first = engine::DaysFromMiladi({1, month, year});
    const int end = first + engine::DaysInMiladiMonth(month, year);
    std::vector<Day> days;
    for (int n = first; n < end; ++n) days.push_back(At(n));
    return days;
  }

  // The days the calendar gives to a Hegira month, found from its first day
  // that some civil day has; empty, with the reason, when there is none or
  // when a day at its ends is refused.
  std::vector<Day> HegiraMonth(int month, int year, std::string& reason) {
    const auto in_month = [&](const Day& day) {
      return day.refused.empty() && day.hegira.month == month && day.hegira.year == year;
    };
    std::optional<int> anchor;
    reason = NoDays(settings_);
    for (int day = 1; day <= 30 && !anchor; ++day) {
      const CalendarReading miladi = calendar_->MiladiOf({day, month, year});
      if (miladi.ok) {
        anchor = engine::DaysFromMiladi(miladi.date) -
                 HegiraShift(settings_.adjust, settings_.after_sunset);
      } else if (miladi.reason != "no such day in that calendar" &&
                 miladi.reason != "no Miladi date has this Hegira date") {
        reason = miladi.reason;
      }
    }
    std::vector<Day> days;
    if (!anchor) return days;
    // A month has at most 31 days; the bounds only keep a walk from running
    // on.
    int first = *anchor;
    Day before = At(first - 1);
    for (int step = 0; step < 40 && in_month(before); ++step) before = At(--first - 1);
    Day after = At(first);
    for (int n = first; days.size() < 40 && in_month(after); after = At(++n)) days.push_back(after);
    // A refused day next to the month leaves its end unknown, unless it lies
    // beyond the years shown and its Hegira date is of another month.
    for (const Day* edge : {&before, &after}) {
      const bool other_month = edge->hegira.month != month || edge->hegira.year != year;
      if (!edge->refused.empty() && !(edge->beyond_years && other_month)) {
        reason = edge->refused;
        days.clear();
      }
    }
    if (days.empty() && reason.empty()) reason = NoDays(settings_);
    return days;
  }

 private:
  const MonthViewSettings& settings_;
  std::unique_ptr<HegiraCalendar> calendar_;
  std::string outside_;
};

// The grid's value: each day in the month's calendar and the other one, the
// feasts found by their Hegira day.
formats::MonthGrid GridOf(MonthKind kind, const std::vector<Day>& days,
                          const MonthViewSettings& settings) {
  const bool hegira = kind == MonthKind::kHegira;
  formats::MonthGrid grid{hegira, settings.after_sunset, {}};
  for (const Day& day : days) {
    formats::GridDay& cell = grid.days.emplace_back(
        formats::GridDay{hegira ? day.hegira : day.miladi, hegira ? day.miladi : day.hegira,
                         day.weekday, day.refused, std::nullopt,
                         settings.highlight && settings.today && *settings.today == day.miladi});
    if (day.refused.empty()) cell.feast = formats::FeastOf(day.hegira.day, day.hegira.month);
  }
  return grid;
}

// The month and the year asked for, or those of today.
MonthYear AskedMonth(MonthKind kind, std::string_view month_year, const MonthViewSettings& settings,
                     DayWalk& walk) {
  if (!month_year.empty()) return ReadMonthYear(month_year);
  if (!settings.today) return {false, 0, 0, kNoToday};
  if (kind == MonthKind::kMiladi) return {true, settings.today->month, settings.today->year, {}};
  const Day today = walk.At(engine::DaysFromMiladi(*settings.today));
  if (!today.refused.empty()) return {false, 0, 0, kNoHegiraToday};
  return {true, today.hegira.month, today.hegira.year, {}};
}

// The days of the month, or why there are none.
std::vector<Day> DaysOfMonth(MonthKind kind, std::string_view month_year,
                             const MonthViewSettings& settings, std::string& reason) {
  DayWalk walk(settings);
  if (std::string problem = walk.problem(); !problem.empty()) {
    reason = std::move(problem);
    return {};
  }
  const MonthYear asked = AskedMonth(kind, month_year, settings, walk);
  if (!asked.ok) {
    reason = asked.reason;
    return {};
  }
  std::vector<Day> days = kind == MonthKind::kMiladi
                              ? walk.MiladiMonth(asked.month, asked.year)
                              : walk.HegiraMonth(asked.month, asked.year, reason);
  if (days.empty() && reason.empty()) reason = NoDays(settings);
  return days;
}

}  // namespace

MonthView MakeMonthView(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings) {
  try {
    std::string reason;
    const std::vector<Day> days = DaysOfMonth(kind, month_year, settings, reason);
    if (days.empty()) return {false, {}, reason};
    return {true,
            formats::MonthGridText(GridOf(kind, days, settings), *settings.names, *settings.digits),
            {}};
  } catch (const Fault& fault) {
    return {false, {}, std::string(MessageText(fault.number()))};
  }
}

MonthDays MakeMonthDays(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings) {
  try {
    MonthDays month;
    const std::vector<Day> days = DaysOfMonth(kind, month_year, settings, month.reason);
    month.ok = !days.empty();
    for (const Day& day : days) month.days.push_back(day.miladi);
    return month;
  } catch (const Fault& fault) {
    return {false, {}, std::string(MessageText(fault.number()))};
  }
}

MonthViewSettings MonthViewSettingsFor(std::FILE* out) {
  MonthViewSettings settings;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the clock or the conversion to local time fails, today stays unset and no cell is
  // highlighted.
  if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
    // tm_mon counts from 0 and tm_year from 1900: 2 and 124 stand for March 2024.
    settings.today = WholeDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
  }
  const int descriptor = fileno(out);
  const char* term = std::getenv("TERM");
  // A stream without a descriptor gives a negative number and is not asked about a terminal.
  // NO_COLOR counts as set even when its value is empty.
  settings.highlight = descriptor >= 0 && isatty(descriptor) == 1 &&
                       std::getenv("NO_COLOR") == nullptr && term != nullptr && *term != '\0' &&
                       std::string_view(term) != "dumb";
  return settings;
}

}  // namespace quorvantel::scripting
