#include "scripting/icu_calendars.hpp"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kNotADay = "no such day in that calendar";
constexpr std::string_view kMiladiYears =
    "ICU's calendars are asked only about the years 1 to 9999";
constexpr std::string_view kOutsideUmmAlQura =
    "outside ICU's Umm al-Qura table (1/1/1300 to 30/12/1600 Hegira, "
    "12/11/1882 to 25/11/2174 Miladi)";
constexpr std::string_view kIcuFailed = "ICU could not convert the date";

const char* LocaleOf(IcuCalendar calendar) {
  switch (calendar) {
    case IcuCalendar::kUmmAlQura:
      return "en@calendar=islamic-umalqura";
    case IcuCalendar::kCivil:
      return "en@calendar=islamic-civil";
    case IcuCalendar::kAstronomical:
      return "en@calendar=islamic";
  }
  return "";
}

std::unique_ptr<icu::Calendar> MakeCalendar(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("GMT"), icu::Locale(locale), status));
  if (U_FAILURE(status)) return nullptr;
  return calendar;
}

// 5 to 14 October 1582, which the change to the Gregorian calendar left
// out: the program reads them as Julian dates, and so does ICU's Gregorian
// calendar, but it gives them back as the Gregorian dates of those days.
bool LeftOutByTheChange(const WholeDate& date) {
  return date.year == 1582 && date.month == 10 && date.day >= 5 && date.day <= 14;
}

// Sets `calendar` to noon of the date and reads the date back: nothing when
// the fields do not name a day of the calendar (ICU, lenient, would roll
// them over).
std::optional<double> TimeOf(icu::Calendar& calendar, const WholeDate& date,
                             bool julian_days_of_the_change = false) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.clear();
  calendar.set(UCAL_EXTENDED_YEAR, date.year);
  calendar.set(UCAL_MONTH, date.month - 1);
  calendar.set(UCAL_DATE, date.day);
  calendar.set(UCAL_HOUR_OF_DAY, 12);
  const double time = calendar.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  calendar.setTime(time, status);
  const WholeDate back{calendar.get(UCAL_DATE, status), calendar.get(UCAL_MONTH, status) + 1,
                       calendar.get(UCAL_EXTENDED_YEAR, status)};
  if (U_FAILURE(status)) return std::nullopt;
  if (back != date && !(julian_days_of_the_change && LeftOutByTheChange(date))) {
    return std::nullopt;
  }
  return time;
}

std::optional<WholeDate> DateAt(icu::Calendar& calendar, double time) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.setTime(time, status);
  const WholeDate date{calendar.get(UCAL_DATE, status), calendar.get(UCAL_MONTH, status) + 1,
                       calendar.get(UCAL_EXTENDED_YEAR, status)};
  if (U_FAILURE(status)) return std::nullopt;
  return date;
}

bool InUmmAlQuraTable(int hegira_year) {
  return hegira_year >= kUmmAlQuraFirstYear && hegira_year <= kUmmAlQuraLastYear;
}

}  // namespace

std::string_view IcuCalendarName(IcuCalendar calendar) {
  switch (calendar) {
    case IcuCalendar::kUmmAlQura:
      return "umm-al-qura";
    case IcuCalendar::kCivil:
      return "civil";
    case IcuCalendar::kAstronomical:
      return "astronomical-icu";
  }
  return "";
}

std::optional<IcuCalendar> FindIcuCalendar(std::string_view name) {
  for (const IcuCalendar calendar : kIcuCalendars) {
    if (IcuCalendarName(calendar) == name) return calendar;
  }
  return std::nullopt;
}

struct IcuCalendars::Calendars {
  // The Miladi calendar: ICU's Gregorian calendar changes from the Julian
  // calendar on 15 October 1582, as the program does.
  std::unique_ptr<icu::Calendar> miladi = MakeCalendar("en@calendar=gregorian");
  std::array<std::unique_ptr<icu::Calendar>, kIcuCalendars.size()> hegira = {
      MakeCalendar(LocaleOf(IcuCalendar::kUmmAlQura)), MakeCalendar(LocaleOf(IcuCalendar::kCivil)),
      MakeCalendar(LocaleOf(IcuCalendar::kAstronomical))};

  icu::Calendar& Of(IcuCalendar calendar) { return *hegira[static_cast<std::size_t>(calendar)]; }
};

IcuCalendars::IcuCalendars() : calendars_(std::make_unique<Calendars>()) {}
IcuCalendars::~IcuCalendars() = default;

bool IcuCalendars::ok() const {
  if (!calendars_->miladi) return false;
  for (const auto& calendar : calendars_->hegira) {
    if (!calendar) return false;
  }
  return true;
}

IcuReading IcuCalendars::HegiraOf(IcuCalendar calendar, const WholeDate& miladi) {
  if (miladi.year < kIcuFirstYear || miladi.year > kIcuLastYear) return {false, {}, kMiladiYears};
  const std::optional<double> time = TimeOf(*calendars_->miladi, miladi, true);
  if (!time) return {false, {}, kNotADay};
  const std::optional<WholeDate> hegira = DateAt(calendars_->Of(calendar), *time);
  if (!hegira) return {false, {}, kIcuFailed};
  if (calendar == IcuCalendar::kUmmAlQura && !InUmmAlQuraTable(hegira->year)) {
    return {false, {}, kOutsideUmmAlQura};
  }
  return {true, *hegira, {}};
}

IcuReading IcuCalendars::MiladiOf(IcuCalendar calendar, const WholeDate& hegira) {
  if (calendar == IcuCalendar::kUmmAlQura && !InUmmAlQuraTable(hegira.year)) {
    return {false, {}, kOutsideUmmAlQura};
  }
  if (hegira.year < 1 || hegira.year > 9999) {
    return {false, {}, "ICU's calendars are asked only about the Hegira years 1 to 9999"};
  }
  const std::optional<double> time = TimeOf(calendars_->Of(calendar), hegira);
  if (!time) return {false, {}, kNotADay};
  const std::optional<WholeDate> miladi = DateAt(*calendars_->miladi, *time);
  if (!miladi) return {false, {}, kIcuFailed};
  if (miladi->year < kIcuFirstYear || miladi->year > kIcuLastYear) return {false, {}, kMiladiYears};
  return {true, *miladi, {}};
}

std::optional<WholeDate> WholeDateOf(float day, float month, float year) {
  int fields[3];
  const float values[3] = {day, month, year};
  for (int i = 0; i < 3; ++i) {
    const float value = values[i];
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 1e9f) {
      return std::nullopt;
    }
    fields[i] = static_cast<int>(value);
  }
  return WholeDate{fields[0], fields[1], fields[2]};
}

}  // namespace quorvantel::scripting
