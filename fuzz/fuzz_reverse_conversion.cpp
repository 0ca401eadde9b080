// The reverse conversion over Hegira dates: mostly whole dates of the years
// that Miladi years -4713 to 9999 reach, and arbitrary triples of floats.
// Every Miladi date it returns is a civil day (Julian calendar before
// 15 October 1582, Gregorian from then on, no year 0), later than the one
// before it, and converts with the engine's forward conversion back to the
// Hegira date asked for, bit for bit. For the whole dates no civil day is
// missing: every day from 45 days before the mean estimate of the date to
// 15 after it (the matches lie within a few days of it, or about a month
// early) is converted forward, and those that give the date asked for are
// exactly the ones returned. A value that no conversion can give has no
// match. Only "Overflow" and "Illegal function call" may end a search, and
// only for years beyond the whole dates' range.
//
// The civil calendar is counted here on its own (proleptic Gregorian and
// Julian day counts), checked against the engine's whole-date day numbers.

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/constants.hpp"
#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "engine/whole_dates.hpp"
#include "fuzz_check.hpp"
#include "support/same_bits.hpp"

namespace engine = quorvantel::engine;
using engine::DateTriple;
using quorvantel::Fault;

namespace {

// The two calls under test, each in one place.
std::vector<DateTriple> MiladiDatesAsked(engine::Converter& converter, DateTriple hegira) {
  std::vector<DateTriple> dates;
  for (const engine::Conversion& match : converter.MiladiDatesOf(hegira))
    dates.push_back(match.miladi);
  return dates;
}

DateTriple HegiraOf(engine::Converter& converter, DateTriple miladi) {
  return converter.Convert(miladi).hegira;
}

using quorvantel::testing::SameBits;

// --- The civil calendar, by day counts of its own. --------------------------

using Days = std::int64_t;

constexpr Days FloorDiv(Days a, Days b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Civil {
  Days day, month, year;  // historical year: the year before 1 is -1
};

// Days from 1 March to the date, in a year counted from 1 March (so that the
// leap day comes last).
constexpr Days DayOfYearFromMarch(Days month, Days day) {
  return (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
}

constexpr Days GregorianCount(Days year, Days month, Days day) {
  const Days y = year - (month <= 2 ? 1 : 0);
  const Days era = FloorDiv(y, 400);
  const Days yoe = y - era * 400;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + DayOfYearFromMarch(month, day);
}

constexpr Days JulianCount(Days year, Days month, Days day) {
  const Days y = year - (month <= 2 ? 1 : 0);
  const Days era = FloorDiv(y, 4);
  const Days yoe = y - era * 4;
  return era * 1461 + yoe * 365 + DayOfYearFromMarch(month, day);
}

// Julian day numbers of two known days fix where each count starts.
constexpr Days kGregorianShift = 2299161 - GregorianCount(1582, 10, 15);
constexpr Days kJulianShift = 2299160 - JulianCount(1582, 10, 4);
constexpr Days kFirstGregorianDay = 2299161;

Civil FromMarchCount(Days count, Days era_days, Days era_years, bool gregorian) {
  const Days era = FloorDiv(count, era_days);
  const Days doe = count - era * era_days;
  const Days yoe =
      gregorian ? (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365 : (doe - doe / 1460) / 365;
  const Days doy = doe - (yoe * 365 + (gregorian ? yoe / 4 - yoe / 100 : 0));
  const Days mp = (5 * doy + 2) / 153;
  const Days day = doy - (153 * mp + 2) / 5 + 1;
  const Days month = mp < 10 ? mp + 3 : mp - 9;
  Days year = yoe + era * era_years + (month <= 2 ? 1 : 0);
  if (year <= 0) --year;
  return {day, month, year};
}

Civil CivilOfDay(Days julian_day) {
  if (julian_day >= kFirstGregorianDay)
    return FromMarchCount(julian_day - kGregorianShift, 146097, 400, true);
  return FromMarchCount(julian_day - kJulianShift, 1461, 4, false);
}

Days JulianDayOf(const Civil& date) {
  const Days astronomical = date.year < 0 ? date.year + 1 : date.year;
  const bool gregorian =
      date.year > 1582 ||
      (date.year == 1582 && (date.month > 10 || (date.month == 10 && date.day >= 15)));
  return gregorian ? GregorianCount(astronomical, date.month, date.day) + kGregorianShift
                   : JulianCount(astronomical, date.month, date.day) + kJulianShift;
}

DateTriple AsTriple(const Civil& date) {
  return {static_cast<float>(date.day), static_cast<float>(date.month),
          static_cast<float>(date.year)};
}

constexpr Days kFirstExactYear = -4713;
constexpr Days kLastExactYear = 9999;

// A returned date as a civil day: whole, in the calendar, and its day number.
Days CivilDayNumber(const DateTriple& date) {
  QV_REQUIRE(date.day >= 1 && date.day <= 31 && date.month >= 1 && date.month <= 12 &&
             std::fabs(date.year) < 1e8f && date.year != 0);
  QV_REQUIRE(std::trunc(date.day) == date.day && std::trunc(date.month) == date.month &&
             std::trunc(date.year) == date.year);
  const Civil civil{static_cast<Days>(date.day), static_cast<Days>(date.month),
                    static_cast<Days>(date.year)};
  const Days julian_day = JulianDayOf(civil);
  const Civil back = CivilOfDay(julian_day);
  QV_REQUIRE(back.day == civil.day && back.month == civil.month && back.year == civil.year);
  // The engine's integer day count is the civil calendar's for these years;
  // further out it follows the binary32 rounding of the day numbers (a day
  // early in some years before -11484), so it is no reference there.
  if (civil.year >= kFirstExactYear && civil.year <= kLastExactYear) {
    QV_REQUIRE(engine::MidnightCount(static_cast<int>(civil.day), static_cast<int>(civil.month),
                                     static_cast<int>(civil.year)) +
                   2415020 ==
               julian_day);
  }
  return julian_day;
}

// --- The Hegira dates asked for. ---------------------------------------------

// Hegira years of the Miladi years -4713 to 9999 (Julian days 0 to 5373484).
constexpr int kFirstWholeYear = -5490;
constexpr int kLastWholeYear = 9660;

struct Asked {
  DateTriple hegira;
  bool whole;  // a whole date of the years above: check that none is missing
};

Asked AskedFrom(quorvantel::fuzzing::InputReader& reader) {
  const std::uint8_t shape = reader.Byte();
  const std::uint8_t day = reader.Byte();
  const std::uint8_t month = reader.Byte();
  const std::uint32_t year = reader.Word();
  if ((shape & 3) != 3) {
    // Days 0 to 31 and months 0 to 13 include a few that nothing gives.
    constexpr int kYears = kLastWholeYear - kFirstWholeYear;  // year 0 left out
    int whole_year = kFirstWholeYear + static_cast<int>(year % kYears);
    if (whole_year >= 0) ++whole_year;
    return {{static_cast<float>(day % 32), static_cast<float>(month % 14),
             static_cast<float>(whole_year)},
            true};
  }
  DateTriple hegira{std::bit_cast<float>(reader.Word()), std::bit_cast<float>(reader.Word()),
                    std::bit_cast<float>(year)};
  // Whole days and months with a raw year reach far years more often.
  if ((shape & 4) != 0) hegira.day = static_cast<float>(day % 32);
  if ((shape & 8) != 0) hegira.month = static_cast<float>(month % 14);
  return {hegira, false};
}

// The Julian day number whose midnight is nearest the mean start of the day:
// the epoch day 1/1/1 (15 July 622) plus mean years, mean months and days.
Days MeanEstimate(const DateTriple& hegira) {
  const double years = hegira.year < 0 ? hegira.year : hegira.year - 1.0;
  const double midnight = 1948438.5 + years * static_cast<double>(engine::kMeanLunarYear) +
                          (hegira.month - 1.0) * static_cast<double>(engine::kMeanLunarMonth) +
                          (hegira.day - 1.0);
  return static_cast<Days>(std::floor(midnight + 0.5));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader reader(data, size);
  const Asked asked = AskedFrom(reader);
  engine::Converter converter;

  std::vector<DateTriple> found;
  try {
    found = MiladiDatesAsked(converter, asked.hegira);
  } catch (const Fault& fault) {
    QV_REQUIRE(!asked.whole);
    QV_REQUIRE(fault.number() == quorvantel::error::kOverflow ||
               fault.number() == quorvantel::error::kIllegalFunctionCall);
    return 0;
  }

  Days previous = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const Days julian_day = CivilDayNumber(found[i]);
    QV_REQUIRE(i == 0 || julian_day > previous);
    previous = julian_day;
    QV_REQUIRE(SameBits(HegiraOf(converter, found[i]), asked.hegira));
  }

  if (!asked.whole) return 0;
  const Days estimate = MeanEstimate(asked.hegira);
  std::size_t next = 0;
  for (Days julian_day = estimate - 45; julian_day <= estimate + 15; ++julian_day) {
    const DateTriple miladi = AsTriple(CivilOfDay(julian_day));
    if (!SameBits(HegiraOf(converter, miladi), asked.hegira)) continue;
    QV_REQUIRE(next < found.size() && SameBits(found[next], miladi));
    ++next;
  }
  QV_REQUIRE(next == found.size());
  return 0;
}
