// A small peer of the batch form built on ICU, for the side-by-side timing of
// scripts/bench_cli.sh: it reads Miladi dates (day/month/year, one a line)
// from standard input and prints, as "quorvantel -" does, the Miladi date,
// the weekday and the Hegira date separated by tabs, the Hegira date from
// ICU's astronomical "islamic" calendar (which can differ by a day or so
// from the program's reckoning). Dates before 15 October 1582 are Julian,
// as in ICU's Gregorian calendar. A line that is not three whole numbers is
// reported on standard error and skipped; the exit status is then 1.

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kWeekdays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// Three whole numbers separated by "/", with nothing after them.
bool ParseDate(const char* line, long& day, long& month, long& year) {
  char* end = nullptr;
  day = std::strtol(line, &end, 10);
  if (end == line || *end != '/') return false;
  const char* at = end + 1;
  month = std::strtol(at, &end, 10);
  if (end == at || *end != '/') return false;
  at = end + 1;
  year = std::strtol(at, &end, 10);
  if (end == at) return false;
  while (*end == '\r' || *end == '\n' || *end == ' ') ++end;
  return *end == '\0';
}

}  // namespace

int main() {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar gregorian(icu::TimeZone::createTimeZone("GMT"), status);
  std::unique_ptr<icu::Calendar> islamic(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("GMT"), icu::Locale("en@calendar=islamic"), status));
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "peer_icu_lines: ICU has no islamic calendar: %s\n", u_errorName(status));
    return 2;
  }
  static char output_buffer[1 << 16];
  std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  char* line = nullptr;
  std::size_t capacity = 0;
  long number = 0;
  int result = 0;
  while (getline(&line, &capacity, stdin) >= 0) {
    ++number;
    long day = 0, month = 0, year = 0;
    if (!ParseDate(line, day, month, year)) {
      std::fprintf(stderr, "peer_icu_lines: line %ld: not a date\n", number);
      result = 1;
      continue;
    }
    // Noon, so that the day is the same in every reading of it.
    gregorian.clear();
    gregorian.set(static_cast<int32_t>(year), static_cast<int32_t>(month - 1), static_cast<int32_t>(day), 12, 0, 0);
    const UDate time = gregorian.getTime(status);
    const int32_t weekday = gregorian.get(UCAL_DAY_OF_WEEK, status);
    islamic->setTime(time, status);
    const int32_t hegira_day = islamic->get(UCAL_DATE, status);
    const int32_t hegira_month = islamic->get(UCAL_MONTH, status) + 1;
    const int32_t hegira_year = islamic->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "peer_icu_lines: line %ld: %s\n", number, u_errorName(status));
      return 2;
    }
    std::printf("%2ld/%02ld/%ld\t%s\t%02d/%02d/%d\n", day, month, year, kWeekdays[(weekday - 1) % 7], hegira_day,
                hegira_month, hegira_year);
  }
  std::free(line);
  return std::fflush(stdout) == 0 ? result : 2;
}
