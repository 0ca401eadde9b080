/*
 * Converts a date between the Miladi calendar and a Hegira calendar by way of a count of days from
 * 1 January 1970, and sets one date beside its equivalents in the table's other calendars. The
 * constructor makes the calendars, problem() tells whether they can be used, and Convert and
 * Compare then work on them. --adjust and --after-sunset act as a single shift in days, added on
 * the way to the Hegira date and taken off on the way back. Refusals composed here are kept in
 * reason_, which a later call overwrites.
 */
#include "scripting/calendar_conversion.hpp"

#include <algorithm>
#include <optional>

#include "scripting/after_sunset.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/icu_calendars.hpp"
#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kWholeDates = "this calendar takes whole dates";
// Keeps the arithmetic within an int: a million years and months worth a million more make two
// million years, some 730 million days.
constexpr long long kWidestYear = 1'000'000;
// The Julian Date of the midnight that begins day 0 (1 January 1970).
constexpr double kJulianDateOfDay0 = 2440587.5;

engine::DateTriple TripleOf(const WholeDate& date) {
  return {static_cast<engine::Real>(date.day), static_cast<engine::Real>(date.month),
          static_cast<engine::Real>(date.year)};
}

// Rounds down where C++ rounds towards zero, for a positive b: -1 by 12 is (-1 - 11) / 12 = -1,
// not 0. Months before the first thus fall in the year before.
long long FloorDivide(long long a, long long b) { return (a >= 0 ? a : a - (b - 1)) / b; }

// `date` with its month rolled over into the years (1 to 12).
WholeDate MonthRolledOver(WholeDate date, bool historical) {
  // Historical years are moved to astronomical numbering so that the carry is a plain addition,
  // and moved back at the end.
  long long year = historical ? engine::AstronomicalYear(date.year) : date.year;
  const long long months = static_cast<long long>(date.month) - 1;
  year += FloorDivide(months, 12);
  // Month 14 has `months` 13, carries 1 year and becomes 13 - 12 + 1 = 2; month 0 has -1, carries
  // -1 and becomes -1 + 12 + 1 = 12.
  date.month = static_cast<int>(months - 12 * FloorDivide(months, 12) + 1);
  date.year = static_cast<int>(historical ? engine::HistoricalYear(static_cast<int>(year)) : year);
  return date;
}

bool WithinWidestYears(const WholeDate& date) {
  return date.year >= -kWidestYear && date.year <= kWidestYear && date.month >= -12 * kWidestYear &&
         date.month <= 12 * kWidestYear;
}

engine::Conversion ConversionOf(int days, const WholeDate& hegira) {
  engine::Conversion conversion{};
  conversion.miladi = TripleOf(engine::MiladiFromDays(days));
  conversion.hegira = TripleOf(hegira);
  conversion.weekday = static_cast<engine::Weekday>(engine::WeekdayOfDays(days) + 1);
  conversion.julian_date = static_cast<engine::Real>(days + kJulianDateOfDay0);
  return conversion;
}

}  // namespace

// For the default calendar without `compare`, no calendar is made at all, and Convert must not be
// called: it would find compared_ empty.
CalendarConversion::CalendarConversion(const ConversionSettings& settings)
    : settings_(settings),
      entry_(settings.calendar != nullptr ? settings.calendar : &DefaultCalendar()) {
  const char* const library = settings.icu_library != nullptr ? settings.icu_library : kIcuLibrary;
  if (settings.compare) {
    // compared_ keeps the order of Calendars(); Convert and Compare use an index into one for the
    // other.
    for (const CalendarEntry* entry : Calendars()) compared_.push_back(entry->make(library));
  } else if (entry_ != &DefaultCalendar()) {
    chosen_ = entry_->make(library);
  }
}

std::string CalendarConversion::problem() const {
  if (chosen_ != nullptr) return chosen_->problem();
  for (const std::unique_ptr<HegiraCalendar>& calendar : compared_) {
    if (std::string problem = calendar->problem(); !problem.empty()) return problem;
  }
  return {};
}

YearRange CalendarConversion::Taken(const CalendarEntry& entry) const {
  return settings_.lenient ? entry.converted : entry.sound;
}

CalendarReading CalendarConversion::HegiraOf(HegiraCalendar& calendar, int days) const {
  // --adjust=N gives each day the Hegira date of the day N days later, its
  // evening that of the day after.
  return calendar.HegiraOf(days + settings_.Shift());
}

// An empty answer means that one conversion was appended to `found`, which is not cleared first;
// otherwise the answer is the reason and `found` is as it was.
std::string_view CalendarConversion::Convert(const engine::DateTriple& date,
                                             std::vector<engine::Conversion>& found) {
  HegiraCalendar& calendar =
      chosen_ != nullptr
          ? *chosen_
          : *compared_[static_cast<std::size_t>(
                std::find(Calendars().begin(), Calendars().end(), entry_) - Calendars().begin())];
  const YearRange years = Taken(*entry_);
  // Compares counts of days, not years, so the day after can be tested in the same way: with a
  // last year of 9999, 31/12/9999 is inside and the next day is not.
  const auto outside = [&](int days) {
    return days < engine::DaysFromMiladi({1, 1, years.first}) ||
           days > engine::DaysFromMiladi({31, 12, years.last});
  };
  const auto years_text = [&] {
    return std::to_string(years.first) + "..." + std::to_string(years.last);
  };
  if (!settings_.lenient) {
    reason_ = settings_.direction == Direction::kToHegira
                  ? MiladiProblem(date, years.first, years.last)
                  : HegiraProblem(date);
    if (!reason_.empty()) return reason_;
  }
  const std::optional<WholeDate> whole = WholeDateOf(date.day, date.month, date.year);
  if (!whole || !WithinWidestYears(*whole)) return kWholeDates;
  if (settings_.direction == Direction::kToHegira) {
    // A real day is counted as it is (across the days of October 1582 that
    // do not exist too); leniently, other fields from day 1 of their month.
    const WholeDate first = MonthRolledOver({1, whole->month, whole->year}, true);
    // Leniently, 31/2/2023 is no real day, so it is counted from 1/2/2023 plus 30 days and comes
    // to 3/3/2023. The sum is a long long because the day field has no bound of its own.
    const long long counted =
        engine::IsMiladiDay(*whole)
            ? engine::DaysFromMiladi(*whole)
            : static_cast<long long>(engine::DaysFromMiladi(first)) + whole->day - 1;
    const int days = static_cast<int>(counted);
    // A count that does not survive the cast to int is caught first, so outside() is not asked
    // about a wrapped number.
    if (counted != days || outside(days)) {
      reason_ = "the day is outside the years " + years_text();
      return reason_;
    }
    if (settings_.after_sunset && outside(days + 1)) {
      reason_ = EveningOutsideReason(days, "the years " + years_text());
      return reason_;
    }
    const CalendarReading hegira = HegiraOf(calendar, days);
    if (!hegira.ok) return hegira.reason;
    found.push_back(ConversionOf(days, hegira.date));
    return {};
  }
  // Leniently, day 1 of the rolled-over month and the days after it.
  const WholeDate asked =
      settings_.lenient ? MonthRolledOver({1, whole->month, whole->year}, false) : *whole;
  const CalendarReading miladi = calendar.MiladiOf(asked);
  if (!miladi.ok) return miladi.reason;
  // Undoes the shift of HegiraOf: with a shift of 1, a Hegira date reckoned to day 100 is given
  // day 99, since day 99 reads its date from day 100.
  const long long counted = static_cast<long long>(engine::DaysFromMiladi(miladi.date)) +
                            (settings_.lenient ? whole->day - 1 : 0) - settings_.Shift();
  const int days = static_cast<int>(counted);
  if (counted != days || outside(days)) {
    reason_ = "its Miladi day is outside the years " + years_text();
    return reason_;
  }
  if (settings_.after_sunset && outside(days + 1)) {
    reason_ = BeginsOutsideReason(days, "the years " + years_text());
    return reason_;
  }
  // Fields taken leniently may name no real date, such as day 40, so the Hegira date is read back
  // from the day found.
  found.push_back(ConversionOf(days, settings_.lenient ? HegiraOf(calendar, days).date : *whole));
  return {};
}

// Borrows Convert by switching the settings to a strict conversion towards the Hegira calendar and
// then putting them back, so no other call may use this object meanwhile. On refusal `hegira` is
// left alone and `reason` tells why.
bool CalendarConversion::HegiraToday(const engine::MiladiDate& today, engine::HegiraDate& hegira,
                                     std::string_view& reason) {
  std::vector<engine::Conversion> found;
  const Direction direction = settings_.direction;
  const bool lenient = settings_.lenient;
  settings_.direction = Direction::kToHegira;
  settings_.lenient = false;
  reason = Convert(today, found);
  settings_.direction = direction;
  settings_.lenient = lenient;
  if (found.empty()) return false;
  hegira = found.front().hegira;
  return true;
}

// Needs an object made with `compare`, as compared_ is empty otherwise. If the Miladi date is not
// a real day, only the chosen calendar's entry is known.
void CalendarConversion::Compare(const engine::Conversion& conversion,
                                 std::vector<formats::ComparedDate>& dates) {
  dates.clear();
  const std::optional<WholeDate> miladi =
      WholeDateOf(conversion.miladi.day, conversion.miladi.month, conversion.miladi.year);
  const bool real = miladi && engine::IsMiladiDay(*miladi);
  const int days = real ? engine::DaysFromMiladi(*miladi) : 0;
  // An evening takes its Hegira date from the day after, which must lie in
  // the calendar's years too.
  const int evening_year =
      real ? engine::MiladiFromDays(settings_.after_sunset ? days + 1 : days).year : 0;
  const std::vector<const CalendarEntry*>& entries = Calendars();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const CalendarEntry& entry = *entries[index];
    formats::ComparedDate date{entry.name, false, {}};
    // The chosen calendar repeats the date already converted rather than reckoning it again.
    // Another must hold both the day's year and its evening's, and the default calendar, when
    // strict, must also be in step on the shifted day.
    if (&entry == entry_) {
      date.known = true;
      date.hegira = conversion.hegira;
    } else if (real && Taken(entry).Holds(miladi->year) && Taken(entry).Holds(evening_year) &&
               (settings_.lenient || &entry != &DefaultCalendar() ||
                !IsOutOfStep(days + settings_.Shift()))) {
      const CalendarReading hegira = HegiraOf(*compared_[index], days);
      date.known = hegira.ok;
      date.hegira = TripleOf(hegira.date);
    }
    dates.push_back(date);
  }
}

// Built once, on the first call, so the reference stays good for later callers.
const std::vector<std::string_view>& CalendarConversion::ComparedNames() {
  static const std::vector<std::string_view> names = CalendarNames();
  return names;
}

}  // namespace quorvantel::scripting
