// The engine beside ICU's Islamic calendars on the same civil days, with the
// ratios taken from timings of the same run.
//
// Three sets of days: (A) every day from 1 January 1900 to 31 December 2100,
// (B) 200,000 pseudo-random days of the years 1 to 9999 and (C) 200,000 of the
// years −4713 to 9999, every date read as the engine reads it (Julian
// calendar before 15 October 1582, Gregorian from then on, no year 0). ICU is
// given the same day as an instant: noon of it, GMT; its own Gregorian
// calendar switches on the same day, which the check below confirms.
//
// For each set, in ns per conversion:
//   Engine/warm            one Converter reused, after an untimed first pass
//   Engine/cold            a new Converter for each pass over the set: the
//                          first pass of a fresh process, less its page faults
//   Engine/per_conversion  a new Converter for every conversion
//   ICU/islamic            one reused calendar: setTime, then year, month, day
//   ICU/islamic_civil      the same with the tabular civil calendar
//   Lookup                 the engine's own results read back from a table
//                          indexed by the day, the key computed from the date
// and then Ratios/<set>, whose counters are ICU ÷ engine and engine ÷ lookup,
// with sanity counts: the days whose Hegira date lies within ±2 days of ICU's
// and the days on which the engine, ICU's Gregorian calendar and this
// program's own day count disagree about the civil date. After the run the
// same ratios are printed as one table with the speed targets beside them.

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/fault.hpp"
#include "day_sets.hpp"
#include "engine/conversion.hpp"
#include "engine/day_number.hpp"

namespace {

using quorvantel::Fault;
using quorvantel::bench::Day;
using quorvantel::bench::JdnOfCivilDate;
using quorvantel::engine::Conversion;
using quorvantel::engine::Converter;
using quorvantel::engine::Real;
using quorvantel::engine::Weekday;

// ---------------------------------------------------------------------------
// The engine's results, a table of them by day, and the day sets.

struct Entry {
  Real julian_date;
  std::int16_t year;
  std::uint8_t month;
  std::uint8_t day;
  Weekday weekday;
};

struct DaySet {
  const char* name = "";
  std::vector<Day> days;
  std::int64_t first_jdn = 0;
  std::vector<Conversion> results;  // the engine's, one per day
  std::size_t faults = 0;           // days on which the engine raised a fault
  std::size_t unpackable = 0;       // results the table cannot hold
  std::size_t miladi_mismatches_engine = 0;
  std::size_t miladi_mismatches_icu = 0;
  std::unique_ptr<Entry[]> table;  // by jdn − first_jdn; only the set's days are filled
};

int HistoricalYearOfIcu(const icu::Calendar& gregorian, UErrorCode& status) {
  const std::int32_t year = gregorian.get(UCAL_YEAR, status);
  return gregorian.get(UCAL_ERA, status) == 0 ? -year : year;
}

std::unique_ptr<icu::Calendar> IcuCalendar(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("GMT"), icu::Locale(locale), status));
  if (U_FAILURE(status)) calendar.reset();
  return calendar;
}

void Prepare(DaySet& set) {
  std::int64_t last_jdn = set.first_jdn;
  for (const Day& day : set.days) {
    if (day.jdn < set.first_jdn) set.first_jdn = day.jdn;
    if (day.jdn > last_jdn) last_jdn = day.jdn;
  }
  set.table = std::make_unique_for_overwrite<Entry[]>(
      static_cast<std::size_t>(last_jdn - set.first_jdn + 1));

  std::unique_ptr<icu::Calendar> gregorian = IcuCalendar("en@calendar=gregorian");
  Converter converter;
  set.results.reserve(set.days.size());
  for (const Day& day : set.days) {
    Conversion conversion{};
    try {
      conversion = converter.Convert(day.date);
    } catch (const Fault&) {
      ++set.faults;
    }
    set.results.push_back(conversion);

    const Real midnight = static_cast<Real>(static_cast<double>(day.jdn) - 2415020.5);
    if (!quorvantel::engine::SameDate(quorvantel::engine::DateOfDayNumber(midnight), day.date)) {
      ++set.miladi_mismatches_engine;
    }
    if (gregorian) {
      UErrorCode status = U_ZERO_ERROR;
      gregorian->setTime(day.icu_millis, status);
      const int year = HistoricalYearOfIcu(*gregorian, status);
      const int month = gregorian->get(UCAL_MONTH, status) + 1;
      const int date = gregorian->get(UCAL_DATE, status);
      if (U_FAILURE(status) || year != static_cast<int>(day.date.year) ||
          month != static_cast<int>(day.date.month) || date != static_cast<int>(day.date.day)) {
        ++set.miladi_mismatches_icu;
      }
    }

    const auto& h = conversion.hegira;
    const bool packable = h.year == std::trunc(h.year) && h.year >= INT16_MIN &&
                          h.year <= INT16_MAX && h.month >= 1 && h.month <= 12 &&
                          h.month == std::trunc(h.month) && h.day >= 1 && h.day <= 30 &&
                          h.day == std::trunc(h.day);
    if (!packable) ++set.unpackable;
    set.table[static_cast<std::size_t>(day.jdn - set.first_jdn)] =
        Entry{conversion.julian_date, static_cast<std::int16_t>(packable ? h.year : 0),
              static_cast<std::uint8_t>(packable ? h.month : 0),
              static_cast<std::uint8_t>(packable ? h.day : 0), conversion.weekday};
  }
}

DaySet EveryDay1900To2100() {
  DaySet set;
  set.name = "A_1900_2100";
  set.days = quorvantel::bench::EveryDayOfYears(1900, 2100);
  set.first_jdn = JdnOfCivilDate(1900, 1, 1);
  Prepare(set);
  return set;
}

DaySet RandomDays(const char* name, int first_year, std::uint32_t seed) {
  DaySet set;
  set.name = name;
  set.days = quorvantel::bench::RandomDaysOfYears(first_year, 9999, seed);
  set.first_jdn = JdnOfCivilDate(first_year, 1, 1);
  Prepare(set);
  return set;
}

enum SetIndex { kSetA, kSetB, kSetC, kSetCount };

const DaySet& Set(int index) {
  static const std::array<DaySet, kSetCount> sets{EveryDay1900To2100(),
                                                  RandomDays("B_1_9999", 1, 20240305),
                                                  RandomDays("C_-4713_9999", -4713, 20240306)};
  return sets[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------------------
// Timings of this run, in ns per conversion, for the ratios.

enum Variant { kWarm, kCold, kPerConversion, kIcuIslamic, kIcuCivil, kLookup, kVariantCount };
constexpr std::array<const char*, kVariantCount> kVariantNames{
    "Engine/warm", "Engine/cold",       "Engine/per_conversion",
    "ICU/islamic", "ICU/islamic_civil", "Lookup"};

std::array<std::array<double, kVariantCount>, kSetCount> g_ns_per_conversion{};

// Runs `pass` once per iteration under manual timing; `pass` returns the
// seconds it spent on the part that counts.
template <class Pass>
void Measure(benchmark::State& state, int set_index, Variant variant, Pass pass) {
  const std::size_t days = Set(set_index).days.size();
  double seconds = 0;
  for (auto _ : state) {
    const double spent = pass();
    state.SetIterationTime(spent);
    seconds += spent;
  }
  const double ns =
      seconds * 1e9 / (static_cast<double>(days) * static_cast<double>(state.iterations()));
  g_ns_per_conversion[static_cast<std::size_t>(set_index)][variant] = ns;
  state.counters["ns/conv"] = ns;
  state.counters["conv/s"] = 1e9 / ns;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Converts every day of the set; a fault ends that one conversion, as the
// untimed reference pass counted.
void ConvertEach(Converter& converter, const std::vector<Day>& days) {
  for (const Day& day : days) {
    try {
      const Conversion conversion = converter.Convert(day.date);
      benchmark::DoNotOptimize(conversion);
    } catch (const Fault&) {
      benchmark::ClobberMemory();
    }
  }
}

void BM_EngineWarm(benchmark::State& state, int set_index) {
  const DaySet& set = Set(set_index);
  Converter converter;
  ConvertEach(converter, set.days);
  Measure(state, set_index, kWarm, [&] {
    const auto start = Clock::now();
    ConvertEach(converter, set.days);
    return SecondsSince(start);
  });
}

void BM_EngineCold(benchmark::State& state, int set_index) {
  const DaySet& set = Set(set_index);
  Measure(state, set_index, kCold, [&] {
    const auto start = Clock::now();
    Converter converter;
    ConvertEach(converter, set.days);
    return SecondsSince(start);
  });
}

void BM_EnginePerConversion(benchmark::State& state, int set_index) {
  const DaySet& set = Set(set_index);
  Measure(state, set_index, kPerConversion, [&] {
    const auto start = Clock::now();
    for (const Day& day : set.days) {
      Converter converter;
      try {
        const Conversion conversion = converter.Convert(day.date);
        benchmark::DoNotOptimize(conversion);
      } catch (const Fault&) {
        benchmark::ClobberMemory();
      }
    }
    return SecondsSince(start);
  });
}

void BM_Icu(benchmark::State& state, int set_index, Variant variant) {
  const DaySet& set = Set(set_index);
  std::unique_ptr<icu::Calendar> calendar =
      IcuCalendar(variant == kIcuIslamic ? "en@calendar=islamic" : "en@calendar=islamic-civil");
  if (!calendar) {
    state.SkipWithError("ICU has no such calendar");
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  Measure(state, set_index, variant, [&] {
    const auto start = Clock::now();
    for (const Day& day : set.days) {
      calendar->setTime(day.icu_millis, status);
      const std::int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
      const std::int32_t month = calendar->get(UCAL_MONTH, status);
      const std::int32_t date = calendar->get(UCAL_DATE, status);
      benchmark::DoNotOptimize(year);
      benchmark::DoNotOptimize(month);
      benchmark::DoNotOptimize(date);
    }
    return SecondsSince(start);
  });
  if (U_FAILURE(status)) state.SkipWithError("ICU conversion failed");
}

// The floor: the same input date, its day found by integer arithmetic, and
// the conversion rebuilt from the table.
void BM_Lookup(benchmark::State& state, int set_index) {
  const DaySet& set = Set(set_index);
  const Entry* table = set.table.get();
  Measure(state, set_index, kLookup, [&] {
    const auto start = Clock::now();
    for (const Day& day : set.days) {
      const std::int64_t jdn =
          JdnOfCivilDate(static_cast<int>(day.date.year), static_cast<int>(day.date.month),
                         static_cast<int>(day.date.day));
      const Entry& entry = table[jdn - set.first_jdn];
      const Conversion conversion{day.date,
                                  {static_cast<Real>(entry.day), static_cast<Real>(entry.month),
                                   static_cast<Real>(entry.year)},
                                  entry.weekday,
                                  entry.julian_date};
      benchmark::DoNotOptimize(conversion);
    }
    return SecondsSince(start);
  });
}

// ---------------------------------------------------------------------------
// Agreement with ICU and the ratios.

// A day count of a Hegira date by the tabular arithmetic calendar; two
// calendars of lunar months give nearly the same count for the same day even
// where their month lengths differ.
std::int64_t TabularHegiraDay(std::int64_t year, std::int64_t month, std::int64_t day) {
  const std::int64_t leap_days = 3 + 11 * year;
  const std::int64_t leap_floor = leap_days >= 0 ? leap_days / 30 : -((-leap_days + 29) / 30);
  return day + (59 * (month - 1) + 1) / 2 + (year - 1) * 354 + leap_floor;
}

// Days whose engine Hegira date lies within ±2 days of ICU's.
std::size_t DaysNearIcu(const DaySet& set, const char* locale) {
  std::unique_ptr<icu::Calendar> calendar = IcuCalendar(locale);
  if (!calendar) return 0;
  std::size_t near = 0;
  for (std::size_t i = 0; i < set.days.size(); ++i) {
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(set.days[i].icu_millis, status);
    const std::int64_t icu =
        TabularHegiraDay(calendar->get(UCAL_EXTENDED_YEAR, status),
                         calendar->get(UCAL_MONTH, status) + 1, calendar->get(UCAL_DATE, status));
    const auto& h = set.results[i].hegira;
    if (U_FAILURE(status) || !std::isfinite(h.year)) continue;
    // The engine counts the years before the Hegira as −1, −2, …; ICU's
    // extended year counts them 0, −1, ….
    const auto engine_year = static_cast<std::int64_t>(h.year);
    const std::int64_t engine =
        TabularHegiraDay(engine_year < 0 ? engine_year + 1 : engine_year,
                         static_cast<std::int64_t>(h.month), static_cast<std::int64_t>(h.day));
    if (engine - icu >= -2 && engine - icu <= 2) ++near;
  }
  return near;
}

struct Ratios {
  double islamic_over_cold, islamic_over_per_conversion;
  double civil_over_cold, civil_over_per_conversion;
  double islamic_over_warm, civil_over_warm;
  double warm_over_lookup;
};

Ratios RatiosOf(int set_index) {
  const auto& ns = g_ns_per_conversion[static_cast<std::size_t>(set_index)];
  const auto over = [](double a, double b) { return a > 0 && b > 0 ? a / b : 0.0; };
  return Ratios{over(ns[kIcuIslamic], ns[kCold]), over(ns[kIcuIslamic], ns[kPerConversion]),
                over(ns[kIcuCivil], ns[kCold]),   over(ns[kIcuCivil], ns[kPerConversion]),
                over(ns[kIcuIslamic], ns[kWarm]), over(ns[kIcuCivil], ns[kWarm]),
                over(ns[kWarm], ns[kLookup])};
}

// Runs after the timed benchmarks of its set; a ratio whose two timings were
// not both measured in this run (a filter left one out) shows as 0.
void BM_Ratios(benchmark::State& state, int set_index) {
  const DaySet& set = Set(set_index);
  for (auto _ : state) benchmark::DoNotOptimize(set.days.size());
  const Ratios r = RatiosOf(set_index);
  state.counters["islamic/cold"] = r.islamic_over_cold;
  state.counters["islamic/per_conv"] = r.islamic_over_per_conversion;
  state.counters["civil/cold"] = r.civil_over_cold;
  state.counters["civil/per_conv"] = r.civil_over_per_conversion;
  state.counters["islamic/warm"] = r.islamic_over_warm;
  state.counters["civil/warm"] = r.civil_over_warm;
  state.counters["warm/lookup"] = r.warm_over_lookup;
  const double days = static_cast<double>(set.days.size());
  state.counters["days"] = days;
  state.counters["near_islamic"] =
      static_cast<double>(DaysNearIcu(set, "en@calendar=islamic")) / days;
  state.counters["near_civil"] =
      static_cast<double>(DaysNearIcu(set, "en@calendar=islamic-civil")) / days;
  state.counters["engine_faults"] = static_cast<double>(set.faults);
  state.counters["miladi_diff_engine"] = static_cast<double>(set.miladi_mismatches_engine);
  state.counters["miladi_diff_icu"] = static_cast<double>(set.miladi_mismatches_icu);
  state.counters["unpackable"] = static_cast<double>(set.unpackable);
}

void RegisterAll() {
  for (int s = 0; s < kSetCount; ++s) {
    // The sets are built before anything is timed.
    const std::string set = Set(s).name;
    const auto add = [&](const char* variant, auto function) {
      benchmark::RegisterBenchmark((std::string(variant) + "/" + set).c_str(), function)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    };
    add(kVariantNames[kWarm], [s](benchmark::State& st) { BM_EngineWarm(st, s); });
    add(kVariantNames[kCold], [s](benchmark::State& st) { BM_EngineCold(st, s); });
    add(kVariantNames[kPerConversion],
        [s](benchmark::State& st) { BM_EnginePerConversion(st, s); });
    add(kVariantNames[kIcuIslamic], [s](benchmark::State& st) { BM_Icu(st, s, kIcuIslamic); });
    add(kVariantNames[kIcuCivil], [s](benchmark::State& st) { BM_Icu(st, s, kIcuCivil); });
    add(kVariantNames[kLookup], [s](benchmark::State& st) { BM_Lookup(st, s); });
    benchmark::RegisterBenchmark(("Ratios/" + set).c_str(), [s](benchmark::State& st) {
      BM_Ratios(st, s);
    })->Iterations(1);
  }
}

const char* Verdict(double ratio, double target) {
  if (ratio == 0) return "-";
  return ratio >= target ? "met" : "MISSED";
}

void PrintTable() {
  std::printf(
      "\nns per conversion, and ratios from this run (targets: cold and per-conversion >= 10x ICU "
      "islamic,\n"
      ">= 3x islamic-civil; warm <= 2x the lookup)\n");
  std::printf("%-14s %9s %9s %9s %9s %9s %9s | %8s %8s %8s %8s %8s\n", "set", "warm", "cold",
              "per_conv", "islamic", "civil", "lookup", "isl/cold", "isl/per", "civ/cold",
              "civ/per", "warm/lkp");
  for (int s = 0; s < kSetCount; ++s) {
    const auto& ns = g_ns_per_conversion[static_cast<std::size_t>(s)];
    const Ratios r = RatiosOf(s);
    std::printf("%-14s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f | %8.2f %8.2f %8.2f %8.2f %8.2f\n",
                Set(s).name, ns[kWarm], ns[kCold], ns[kPerConversion], ns[kIcuIslamic],
                ns[kIcuCivil], ns[kLookup], r.islamic_over_cold, r.islamic_over_per_conversion,
                r.civil_over_cold, r.civil_over_per_conversion, r.warm_over_lookup);
    std::printf("%-14s %59s | %8s %8s %8s %8s %8s\n", "", "", Verdict(r.islamic_over_cold, 10),
                Verdict(r.islamic_over_per_conversion, 10), Verdict(r.civil_over_cold, 3),
                Verdict(r.civil_over_per_conversion, 3),
                r.warm_over_lookup == 0 ? "-" : (r.warm_over_lookup <= 2 ? "met" : "MISSED"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  return 0;
}
