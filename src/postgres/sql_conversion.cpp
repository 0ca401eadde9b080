// The SQL functions' conversions through the library: the reckoning as the
// command line converts it (LineConverter), the other calendars through the
// table of calendars (CalendarConversion), names and records from the
// formats. Nothing thrown leaves these functions.

#include "postgres/sql_conversion.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "engine/civil_days.hpp"
#include "formats/names.hpp"
#include "formats/output_format.hpp"
#include "scripting/calendar_conversion.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/line_conversion.hpp"
#include "scripting/options.hpp"

namespace {

using namespace quorvantel;

// PostgreSQL counts days from 1 January 2000, the library from 1 January
// 1970, both in the proleptic Gregorian calendar.
constexpr long long kDaysFrom1970To2000 = 10957;

void Copy(std::string_view text, char (&into)[QV_SQL_TEXT]) {
  const std::size_t length = std::min(text.size(), static_cast<std::size_t>(QV_SQL_TEXT - 1));
  text.copy(into, length);
  into[length] = '\0';
}

void Fail(QvSqlResult& result, QvSqlProblem problem, std::string_view message) {
  result.problem = problem;
  Copy(message, result.message);
}

// The library's day count of a PostgreSQL day, kept inside the years the
// civil count covers; a day beyond them is refused as the last one would be.
int LibraryDay(long long pg_day) {
  const long long first = engine::DaysFromMiladi({1, 1, engine::kFirstCivilYear});
  const long long last = engine::DaysFromMiladi({31, 12, engine::kLastCivilYear});
  return static_cast<int>(std::clamp(pg_day + kDaysFrom1970To2000, first, last));
}

engine::DateTriple TripleOf(const engine::CivilDate& date) {
  return {static_cast<engine::Real>(date.day), static_cast<engine::Real>(date.month),
          static_cast<engine::Real>(date.year)};
}

// The calendar named, or the reckoning for NULL; nullptr when there is no
// such calendar (the result says so).
const scripting::CalendarEntry* ChosenCalendar(const char* name, QvSqlResult& result) {
  if (name == nullptr) return &scripting::DefaultCalendar();
  const scripting::CalendarEntry* entry = scripting::FindCalendar(name);
  if (entry == nullptr) {
    Fail(result, QV_SQL_INVALID_VALUE,
         scripting::Choices("calendar", name, scripting::CalendarNames()));
  }
  return entry;
}

// The conversion of `pg_day` in `entry`, as the command line makes it; false
// with the reason in `result` when the day is refused.
bool ConvertDay(long long pg_day, const scripting::CalendarEntry& entry, engine::Conversion& found,
                QvSqlResult& result) {
  const engine::DateTriple miladi = TripleOf(engine::MiladiFromDays(LibraryDay(pg_day)));
  scripting::ConversionSettings settings;
  if (&entry == &scripting::DefaultCalendar()) {
    // The command line's own converter decides what it takes: the range,
    // the days out of step, the faults.
    try {
      scripting::LineConverter converter(settings);
      std::vector<engine::Conversion> conversions;
      const std::string problem = converter.Convert(miladi, conversions);
      if (!problem.empty()) {
        Fail(result, QV_SQL_OUT_OF_RANGE, problem);
        return false;
      }
      found = conversions.front();
      return true;
    } catch (const Fault& fault) {
      Fail(result, QV_SQL_OUT_OF_RANGE, MessageText(fault.number()));
      return false;
    }
  }
  settings.calendar = &entry;
  scripting::CalendarConversion conversion(settings);
  if (const std::string problem = conversion.problem(); !problem.empty()) {
    Fail(result, QV_SQL_INTERNAL, problem);
    return false;
  }
  std::vector<engine::Conversion> conversions;
  const std::string_view reason = conversion.Convert(miladi, conversions);
  if (conversions.empty()) {
    Fail(result, QV_SQL_OUT_OF_RANGE, reason);
    return false;
  }
  found = conversions.front();
  return true;
}

template <typename Body>
void Guarded(QvSqlResult& result, Body body) noexcept {
  result.problem = QV_SQL_OK;
  result.message[0] = '\0';
  try {
    body();
  } catch (const Fault& fault) {
    Fail(result, QV_SQL_INTERNAL, MessageText(fault.number()));
  } catch (const std::exception& error) {
    Fail(result, QV_SQL_INTERNAL, error.what());
  } catch (...) {
    Fail(result, QV_SQL_INTERNAL, "unexpected failure in the conversion");
  }
}

}  // namespace

extern "C" void QvSqlHegiraOf(int pg_day, const char* calendar, QvSqlHegira* out) {
  Guarded(out->result, [&] {
    const scripting::CalendarEntry* entry = ChosenCalendar(calendar, out->result);
    engine::Conversion conversion{};
    if (entry == nullptr || !ConvertDay(pg_day, *entry, conversion, out->result)) return;
    const formats::NameSet& names = formats::DefaultNameSet();
    out->year = static_cast<int>(conversion.hegira.year);
    out->month = static_cast<int>(conversion.hegira.month);
    out->day = static_cast<int>(conversion.hegira.day);
    Copy(formats::WeekdayName(names, conversion.weekday), out->weekday);
    Copy(formats::MonthName(names, conversion.hegira), out->month_name);
  });
}

extern "C" void QvSqlHegiraText(int pg_day, const char* format, QvSqlText* out) {
  Guarded(out->result, [&] {
    const formats::OutputFormat* chosen = formats::FindOutputFormat(format);
    if (chosen == nullptr) {
      return Fail(out->result, QV_SQL_INVALID_VALUE,
                  scripting::Choices("format", format, formats::OutputFormatNames()));
    }
    engine::Conversion conversion{};
    if (!ConvertDay(pg_day, scripting::DefaultCalendar(), conversion, out->result)) return;
    std::string record;
    chosen->Append(conversion, record);
    while (!record.empty() && record.back() == '\n') record.pop_back();
    Copy(record, out->text);
  });
}

extern "C" void QvSqlMiladiDays(int year, int month, int day, const char* calendar,
                                QvSqlDays* out) {
  Guarded(out->result, [&] {
    out->count = 0;
    const scripting::CalendarEntry* entry = ChosenCalendar(calendar, out->result);
    if (entry == nullptr) return;
    const engine::DateTriple hegira = TripleOf({day, month, year});
    if (const std::string problem = scripting::HegiraProblem(hegira); !problem.empty()) {
      return Fail(out->result, QV_SQL_INVALID_DATE, problem);
    }
    std::vector<engine::Conversion> matches;
    scripting::ConversionSettings settings(scripting::Direction::kFromHegira);
    if (entry == &scripting::DefaultCalendar()) {
      try {
        scripting::LineConverter converter(settings);
        matches = converter.FromHegira(hegira);
      } catch (const Fault& fault) {
        return Fail(out->result, QV_SQL_OUT_OF_RANGE, MessageText(fault.number()));
      }
    } else {
      settings.calendar = entry;
      scripting::CalendarConversion conversion(settings);
      if (const std::string problem = conversion.problem(); !problem.empty()) {
        return Fail(out->result, QV_SQL_INTERNAL, problem);
      }
      // A Hegira date the calendar has no day for, or one outside its
      // years, gives no rows.
      conversion.Convert(hegira, matches);
    }
    for (const engine::Conversion& match : matches) {
      if (out->count == QV_SQL_MOST_DAYS) break;
      const engine::CivilDate miladi{static_cast<int>(match.miladi.day),
                                     static_cast<int>(match.miladi.month),
                                     static_cast<int>(match.miladi.year)};
      out->days[out->count++] =
          static_cast<int>(engine::DaysFromMiladi(miladi) - kDaysFrom1970To2000);
    }
  });
}
