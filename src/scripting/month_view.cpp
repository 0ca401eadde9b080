#include "scripting/month_view.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/day_number.hpp"
#include "engine/error_messages.hpp"
#include "engine/fault.hpp"
#include "formats/names.hpp"
#include "formats/utf8_text.hpp"
#include "numbers/number_reading.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kNotAMonth = "not a month: give MONTH/YEAR, the month 1 to 12";
constexpr std::string_view kMiladiYears = "the month view covers the Miladi years 1 to 9999";
constexpr std::string_view kNoDays = "no day of the reckoning falls in that Hegira month";

// A cell is the day of the month, a blank, the day of the other calendar and
// the mark: "11  1*". Cells are one blank apart.
constexpr std::size_t kCellWidth = 6;
constexpr std::size_t kGridWidth = 7 * kCellWidth + 6;

constexpr std::string_view kReverse = "\x1b[7m";
constexpr std::string_view kReverseOff = "\x1b[27m";

struct Day {
  WholeDate miladi;
  WholeDate hegira;
  engine::Weekday weekday;
};

int Whole(engine::Real value) { return static_cast<int>(value); }

WholeDate WholeOf(const engine::DateTriple& date) {
  return {Whole(date.day), Whole(date.month), Whole(date.year)};
}

std::string MonthName(const formats::NameSet& names, MonthKind kind, int month) {
  const formats::MonthNames& months =
      kind == MonthKind::kMiladi ? names.miladi_months : names.months;
  if (month < 1 || month > 12) return "month " + std::to_string(month);
  return std::string(months[static_cast<std::size_t>(month - 1)]);
}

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

class DayWalk {
 public:
  Day At(engine::Real day_number) {
    const engine::MiladiDate miladi = engine::DateOfDayNumber(day_number);
    const engine::Conversion conversion = converter_.Convert(miladi);
    return {WholeOf(miladi), WholeOf(conversion.hegira), conversion.weekday};
  }

  // The days of a Miladi month.
  std::vector<Day> MiladiMonth(int month, int year) {
    const engine::Real first = engine::DayNumberOfDate(1, static_cast<engine::Real>(month),
                                                       static_cast<engine::Real>(year));
    const engine::Real next =
        month == 12 ? engine::DayNumberOfDate(1, 1, static_cast<engine::Real>(year + 1))
                    : engine::DayNumberOfDate(1, static_cast<engine::Real>(month + 1),
                                              static_cast<engine::Real>(year));
    std::vector<Day> days;
    for (engine::Real n = first; n < next; n += 1) days.push_back(At(n));
    return days;
  }

  // The days the reckoning gives to a Hegira month, found from its first day
  // that some civil day has; empty when there is none.
  std::vector<Day> HegiraMonth(int month, int year) {
    const auto in_month = [&](const Day& day) {
      return day.hegira.month == month && day.hegira.year == year;
    };
    std::optional<engine::Real> anchor;
    for (int day = 1; day <= 30 && !anchor; ++day) {
      const std::vector<engine::Conversion> matches = converter_.MiladiDatesOf(
          {static_cast<engine::Real>(day), static_cast<engine::Real>(month),
           static_cast<engine::Real>(year)});
      if (!matches.empty()) {
        const engine::MiladiDate& miladi = matches.front().miladi;
        anchor = engine::DayNumberOfDate(miladi.day, miladi.month, miladi.year);
      }
    }
    std::vector<Day> days;
    if (!anchor) return days;
    // A month of the reckoning has at most 31 days; the bounds only keep a
    // walk from running on.
    engine::Real first = *anchor;
    for (int step = 0; step < 40 && in_month(At(first - 1)); ++step) first -= 1;
    for (engine::Real n = first; days.size() < 40; n += 1) {
      const Day day = At(n);
      if (!in_month(day)) break;
      days.push_back(day);
    }
    return days;
  }

 private:
  engine::Converter converter_;
};

void Centre(std::string& out, const std::string& line) {
  const std::size_t width = formats::CharacterCount(line);
  if (width < kGridWidth) out.append((kGridWidth - width) / 2, ' ');
  out += line;
  out += '\n';
}

// "Sha'ban - Ramadan 1445" or "Dhu al-Hijjah 1445 - Muharram 1446".
std::string SpannedMonths(const formats::NameSet& names, MonthKind kind,
                          const std::vector<WholeDate>& months) {
  std::string text;
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (i != 0) text += " - ";
    text += MonthName(names, kind, months[i].month);
    if (i + 1 == months.size() || months[i + 1].year != months[i].year) {
      text += ' ';
      text += std::to_string(months[i].year);
    }
  }
  return text;
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (text.size() < 2) text.insert(0, 1, ' ');
  return text;
}

void TrimLine(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

std::string Grid(MonthKind kind, const std::vector<Day>& days, const MonthViewSettings& settings) {
  const MonthKind other = kind == MonthKind::kMiladi ? MonthKind::kHegira : MonthKind::kMiladi;
  const auto own = [&](const Day& day) -> const WholeDate& {
    return kind == MonthKind::kMiladi ? day.miladi : day.hegira;
  };
  const auto others = [&](const Day& day) -> const WholeDate& {
    return kind == MonthKind::kMiladi ? day.hegira : day.miladi;
  };

  const formats::NameSet& names = *settings.names;
  const auto month_name = [&](MonthKind of, int month) { return MonthName(names, of, month); };

  std::string out;
  const WholeDate& month = own(days.front());
  Centre(out, month_name(kind, month.month) + " " + std::to_string(month.year));
  std::vector<WholeDate> spanned;
  for (const Day& day : days) {
    const WholeDate& date = others(day);
    if (spanned.empty() || spanned.back().month != date.month || spanned.back().year != date.year) {
      spanned.push_back({1, date.month, date.year});
    }
  }
  Centre(out, SpannedMonths(names, other, spanned));

  std::string line;
  for (const std::string_view head : names.weekday_heads) {
    line += head;
    line.append(kCellWidth + 1 - std::min(formats::CharacterCount(head), kCellWidth), ' ');
  }
  TrimLine(line);
  out += line + '\n';

  line.clear();
  std::size_t column = static_cast<std::size_t>(days.front().weekday) - 1;
  line.append(column * (kCellWidth + 1), ' ');
  std::string legend;
  for (const Day& day : days) {
    const std::size_t weekday_column = static_cast<std::size_t>(day.weekday) - 1;
    if (weekday_column < column) {
      // A new week (also across the days left out in October 1582).
      TrimLine(line);
      out += line + '\n';
      line.assign(weekday_column * (kCellWidth + 1), ' ');
    } else {
      line.append((weekday_column - column) * (kCellWidth + 1), ' ');
    }
    const bool today = settings.highlight && settings.today && *settings.today == day.miladi;
    const bool begins = others(day).day == 1;
    if (today) line += kReverse;
    line += TwoDigits(own(day).day);
    line += ' ';
    line += TwoDigits(others(day).day);
    if (today) line += kReverseOff;
    line += begins ? '*' : ' ';
    line += ' ';
    column = weekday_column + 1;
    if (begins) {
      const WholeDate& date = others(day);
      legend += "* 1 " + month_name(other, date.month) + " " + std::to_string(date.year) + " = " +
                std::to_string(own(day).day) + " " + month_name(kind, own(day).month) + " " +
                std::to_string(own(day).year) + "\n";
    }
  }
  TrimLine(line);
  out += line + '\n';
  out += legend;
  return out;
}

}  // namespace

MonthView MakeMonthView(MonthKind kind, std::string_view month_year,
                        const MonthViewSettings& settings) {
  const MonthYear asked = ReadMonthYear(month_year);
  if (!asked.ok) return {false, {}, asked.reason};
  try {
    DayWalk walk;
    const std::vector<Day> days = kind == MonthKind::kMiladi
                                      ? walk.MiladiMonth(asked.month, asked.year)
                                      : walk.HegiraMonth(asked.month, asked.year);
    if (days.empty()) return {false, {}, kNoDays};
    if (days.front().miladi.year < 1 || days.back().miladi.year > 9999) {
      return {false, {}, kMiladiYears};
    }
    return {true, Grid(kind, days, settings), {}};
  } catch (const Fault& fault) {
    return {false, {}, MessageText(fault.number())};
  }
}

MonthViewSettings MonthViewSettingsFor(std::FILE* out) {
  MonthViewSettings settings;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr) {
    settings.today = WholeDate{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900};
  }
  const int descriptor = fileno(out);
  const char* term = std::getenv("TERM");
  settings.highlight = descriptor >= 0 && isatty(descriptor) == 1 &&
                       std::getenv("NO_COLOR") == nullptr && term != nullptr && *term != '\0' &&
                       std::string_view(term) != "dumb";
  return settings;
}

}  // namespace quorvantel::scripting
