#include "scripting/icu_calendars.hpp"

#include <unicode/ucal.h>
#include <unicode/uvernum.h>

#include <cmath>
#include <string>

#ifndef QV_ICU_LINKED
#include <dlfcn.h>
#endif

// The name of an ICU function as its library exports it: ICU's headers
// rename each entry point after the ICU version (ucal_open becomes
// ucal_open_<major>), and the name follows whatever the headers make of it.
// The same two steps make the library's soname from the headers' version.
#define QV_ICU_TEXT(text) #text
#define QV_ICU_NAME(macro) QV_ICU_TEXT(macro)

namespace quorvantel::scripting {

#ifdef QV_ICU_LINKED
const char* const kIcuLibrary = "";
#else
const char* const kIcuLibrary = "libicui18n.so." QV_ICU_NAME(U_ICU_VERSION_MAJOR_NUM);
#endif

namespace {

constexpr std::string_view kNotADay = "no such day in that calendar";
constexpr std::string_view kMiladiYears =
    "ICU's calendars are asked only about the years 1 to 9999";
constexpr std::string_view kOutsideUmmAlQura =
    "outside ICU's Umm al-Qura table (1/1/1300 to 30/12/1600 Hegira, "
    "12/11/1882 to 25/11/2174 Miladi)";
constexpr std::string_view kIcuFailed = "ICU could not convert the date";

// ICU's calendar functions, which the program takes from ICU's i18n library
// when it first needs a calendar: the program starts without loading ICU,
// and runs without it as long as no ICU calendar is asked for.
struct CalendarFunctions {
  decltype(&ucal_open) open = nullptr;
  decltype(&ucal_close) close = nullptr;
  decltype(&ucal_clear) clear = nullptr;
  decltype(&ucal_set) set = nullptr;
  decltype(&ucal_getMillis) get_millis = nullptr;
  decltype(&ucal_setMillis) set_millis = nullptr;
  decltype(&ucal_get) get = nullptr;
};

#ifdef QV_ICU_LINKED

// A program linked with ICU itself calls it directly.
std::string LoadCalendarFunctions(const char*, CalendarFunctions& functions) {
  functions = {&ucal_open,      &ucal_close,     &ucal_clear, &ucal_set,
               &ucal_getMillis, &ucal_setMillis, &ucal_get};
  return {};
}

#else

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& problem) {
  dlerror();
  void* const address = dlsym(library, name);
  if (address == nullptr) {
    const char* const why = dlerror();
    problem = "ICU's calendars are not in ICU's library: ";
    problem += why != nullptr ? why : name;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

// Loads `library` and takes the functions from it; returns why not, or
// nothing. A library that has them stays loaded until the program ends:
// ICU keeps caches of its own among the calendars it made.
std::string LoadCalendarFunctions(const char* library, CalendarFunctions& functions) {
  void* const handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* const why = dlerror();
    std::string problem = "ICU could not be loaded: ";
    problem += why != nullptr ? why : library;
    return problem;
  }
  std::string problem;
  CalendarFunctions found;
  if (Find(handle, QV_ICU_NAME(ucal_open), found.open, problem) &&
      Find(handle, QV_ICU_NAME(ucal_close), found.close, problem) &&
      Find(handle, QV_ICU_NAME(ucal_clear), found.clear, problem) &&
      Find(handle, QV_ICU_NAME(ucal_set), found.set, problem) &&
      Find(handle, QV_ICU_NAME(ucal_getMillis), found.get_millis, problem) &&
      Find(handle, QV_ICU_NAME(ucal_setMillis), found.set_millis, problem) &&
      Find(handle, QV_ICU_NAME(ucal_get), found.get, problem)) {
    functions = found;
  } else {
    dlclose(handle);
  }
  return problem;
}

#endif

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

// One calendar of ICU, closed with it.
class Calendar {
 public:
  // The calendar of `locale` in GMT, or none when ICU is not loaded or
  // cannot make it.
  Calendar(const CalendarFunctions& icu, const char* locale) : icu_(&icu) {
    static constexpr UChar kGmt[] = {u'G', u'M', u'T', 0};
    if (icu.open == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    calendar_ = icu.open(kGmt, -1, locale, UCAL_DEFAULT, &status);
    if (U_FAILURE(status) && calendar_ != nullptr) {
      icu.close(calendar_);
      calendar_ = nullptr;
    }
  }
  ~Calendar() {
    if (calendar_ != nullptr) icu_->close(calendar_);
  }
  Calendar(const Calendar&) = delete;
  Calendar& operator=(const Calendar&) = delete;

  explicit operator bool() const { return calendar_ != nullptr; }

  void Clear() { icu_->clear(calendar_); }
  void Set(UCalendarDateFields field, int32_t value) { icu_->set(calendar_, field, value); }
  double Time(UErrorCode& status) { return icu_->get_millis(calendar_, &status); }
  void SetTime(double time, UErrorCode& status) { icu_->set_millis(calendar_, time, &status); }
  int32_t Get(UCalendarDateFields field, UErrorCode& status) {
    return icu_->get(calendar_, field, &status);
  }

 private:
  const CalendarFunctions* icu_ = nullptr;
  UCalendar* calendar_ = nullptr;
};

constexpr double kMillisecondsPerDay = 86'400'000.0;

// Noon of the day `days` (engine/civil_days.hpp counts days from 1 January
// 1970, where ICU's time begins) in milliseconds: exact in a double.
double NoonOfDay(int days) { return days * kMillisecondsPerDay + kMillisecondsPerDay / 2; }

// The day count of the day that holds the instant `time`.
int DayOfTime(double time) { return static_cast<int>(std::floor(time / kMillisecondsPerDay)); }

// Sets `calendar` to noon of the date and reads the date back: nothing when
// the fields do not name a day of the calendar (ICU, lenient, would roll
// them over).
std::optional<double> TimeOf(Calendar& calendar, const WholeDate& date) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.Clear();
  calendar.Set(UCAL_EXTENDED_YEAR, date.year);
  calendar.Set(UCAL_MONTH, date.month - 1);
  calendar.Set(UCAL_DATE, date.day);
  calendar.Set(UCAL_HOUR_OF_DAY, 12);
  const double time = calendar.Time(status);
  if (U_FAILURE(status)) return std::nullopt;
  calendar.SetTime(time, status);
  const WholeDate back{calendar.Get(UCAL_DATE, status), calendar.Get(UCAL_MONTH, status) + 1,
                       calendar.Get(UCAL_EXTENDED_YEAR, status)};
  if (U_FAILURE(status)) return std::nullopt;
  if (back != date) return std::nullopt;
  return time;
}

std::optional<WholeDate> DateAt(Calendar& calendar, double time) {
  UErrorCode status = U_ZERO_ERROR;
  calendar.SetTime(time, status);
  const WholeDate date{calendar.Get(UCAL_DATE, status), calendar.Get(UCAL_MONTH, status) + 1,
                       calendar.Get(UCAL_EXTENDED_YEAR, status)};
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
  explicit Calendars(const char* library) : problem(LoadCalendarFunctions(library, icu)) {
    if (problem.empty() && !(hegira[0] && hegira[1] && hegira[2])) {
      problem = "ICU lacks its Islamic calendars";
    }
  }

  CalendarFunctions icu;
  std::string problem;  // why there are no calendars; empty when there are
  std::array<Calendar, kIcuCalendars.size()> hegira = {
      Calendar{icu, LocaleOf(IcuCalendar::kUmmAlQura)},
      Calendar{icu, LocaleOf(IcuCalendar::kCivil)},
      Calendar{icu, LocaleOf(IcuCalendar::kAstronomical)}};

  Calendar& Of(IcuCalendar calendar) { return hegira[static_cast<std::size_t>(calendar)]; }
};

IcuCalendars::IcuCalendars(const char* library)
    : calendars_(std::make_unique<Calendars>(library)) {}
IcuCalendars::~IcuCalendars() = default;

bool IcuCalendars::ok() const { return calendars_->problem.empty(); }

std::string IcuCalendars::problem() const { return calendars_->problem; }

IcuReading IcuCalendars::HegiraOf(IcuCalendar calendar, const WholeDate& miladi) {
  if (!ok()) return {false, {}, kIcuFailed};
  if (miladi.year < kIcuFirstYear || miladi.year > kIcuLastYear) return {false, {}, kMiladiYears};
  if (!engine::IsMiladiDay(miladi)) return {false, {}, kNotADay};
  const std::optional<WholeDate> hegira =
      DateAt(calendars_->Of(calendar), NoonOfDay(engine::DaysFromMiladi(miladi)));
  if (!hegira) return {false, {}, kIcuFailed};
  if (calendar == IcuCalendar::kUmmAlQura && !InUmmAlQuraTable(hegira->year)) {
    return {false, {}, kOutsideUmmAlQura};
  }
  return {true, *hegira, {}};
}

IcuReading IcuCalendars::MiladiOf(IcuCalendar calendar, const WholeDate& hegira) {
  if (!ok()) return {false, {}, kIcuFailed};
  if (calendar == IcuCalendar::kUmmAlQura && !InUmmAlQuraTable(hegira.year)) {
    return {false, {}, kOutsideUmmAlQura};
  }
  if (hegira.year < 1 || hegira.year > 9999) {
    return {false, {}, "ICU's calendars are asked only about the Hegira years 1 to 9999"};
  }
  const std::optional<double> time = TimeOf(calendars_->Of(calendar), hegira);
  if (!time) return {false, {}, kNotADay};
  const WholeDate miladi = engine::MiladiFromDays(DayOfTime(*time));
  if (miladi.year < kIcuFirstYear || miladi.year > kIcuLastYear) return {false, {}, kMiladiYears};
  return {true, miladi, {}};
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
