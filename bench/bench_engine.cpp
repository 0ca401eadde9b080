// Conversions per second (Hegira date, weekday and Julian date through
// Converter::Convert) over every day from 1 January
// 1900 to 31 December 2100 and over pseudo-random days of the years 1 to
// 9999; with ICU present, the same days through ICU's astronomical Islamic
// calendar beside them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/conversion.hpp"

#ifdef QV_BENCH_WITH_ICU
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#endif

namespace {

using quorvantel::engine::Conversion;
using quorvantel::engine::Converter;
using quorvantel::engine::DateTriple;
using quorvantel::engine::Real;

struct Day {
  DateTriple date;
  double icu_time;  // milliseconds since 1970 at noon UTC of the same day
};

Day DayOfNumber(Real day_number) {
  // Julian Date of the noon of the day, then ICU's epoch 1 January 1970.
  const double julian_noon = static_cast<double>(day_number) + 0.5 + 2415020.0;
  return Day{quorvantel::engine::DateOfDayNumber(day_number),
             (julian_noon - 2440587.5) * 86400000.0};
}

const std::vector<Day>& Days1900To2100() {
  static const std::vector<Day> days = [] {
    std::vector<Day> result;
    const Real first = quorvantel::engine::DayNumberOfDate(1, 1, 1900);
    const Real last = quorvantel::engine::DayNumberOfDate(31, 12, 2100);
    for (Real n = first; n <= last; n += 1) result.push_back(DayOfNumber(n));
    return result;
  }();
  return days;
}

const std::vector<Day>& RandomDays() {
  static const std::vector<Day> days = [] {
    constexpr int kCount = 200000;
    const auto first =
        static_cast<std::int32_t>(quorvantel::engine::DayNumberOfDate(1, 1, 1) - 0.5f);
    const auto last =
        static_cast<std::int32_t>(quorvantel::engine::DayNumberOfDate(31, 12, 9999) - 0.5f);
    std::mt19937 random(20240305);
    std::uniform_int_distribution<std::int32_t> pick(first, last);
    std::vector<Day> result;
    result.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
      result.push_back(DayOfNumber(static_cast<Real>(pick(random)) + 0.5f));
    return result;
  }();
  return days;
}

void ReportRate(benchmark::State& state, std::size_t days) {
  state.counters["conversions/s"] =
      benchmark::Counter(static_cast<double>(days) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

// As the form and the scripting form convert a date.
void ConvertEach(Converter& converter, const std::vector<Day>& days) {
  for (const Day& day : days) {
    const Conversion conversion = converter.Convert(day.date);
    benchmark::DoNotOptimize(conversion);
  }
}

// With one converter kept across passes, the first (untimed) pass computes
// the new moons and the timed passes find them in the memo.
void ConvertAll(benchmark::State& state, const std::vector<Day>& days, bool fresh_converter) {
  Converter converter;
  if (!fresh_converter) ConvertEach(converter, days);
  for (auto _ : state) {
    if (fresh_converter) converter = Converter{};
    ConvertEach(converter, days);
  }
  ReportRate(state, days.size());
}

void BM_Engine_1900To2100(benchmark::State& state) { ConvertAll(state, Days1900To2100(), false); }
void BM_Engine_RandomDays(benchmark::State& state) { ConvertAll(state, RandomDays(), false); }
// Each pass with a new converter: the new moons are computed afresh every time.
void BM_Engine_1900To2100_NewCalendarEachPass(benchmark::State& state) {
  ConvertAll(state, Days1900To2100(), true);
}
void BM_Engine_RandomDays_NewCalendarEachPass(benchmark::State& state) {
  ConvertAll(state, RandomDays(), true);
}

BENCHMARK(BM_Engine_1900To2100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_RandomDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_1900To2100_NewCalendarEachPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_RandomDays_NewCalendarEachPass)->Unit(benchmark::kMillisecond);

#ifdef QV_BENCH_WITH_ICU
// One reused calendar: setTime, then get of year, month and date.
void IcuConvertAll(benchmark::State& state, const std::vector<Day>& days) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
      icu::TimeZone::createTimeZone("GMT"), icu::Locale("en@calendar=islamic"), status));
  if (U_FAILURE(status)) {
    state.SkipWithError("ICU has no islamic calendar");
    return;
  }
  for (auto _ : state) {
    for (const Day& day : days) {
      calendar->setTime(day.icu_time, status);
      const std::int32_t year = calendar->get(UCAL_YEAR, status);
      const std::int32_t month = calendar->get(UCAL_MONTH, status);
      const std::int32_t date = calendar->get(UCAL_DATE, status);
      benchmark::DoNotOptimize(year);
      benchmark::DoNotOptimize(month);
      benchmark::DoNotOptimize(date);
    }
  }
  if (U_FAILURE(status)) state.SkipWithError("ICU conversion failed");
  ReportRate(state, days.size());
}

void BM_Icu_1900To2100(benchmark::State& state) { IcuConvertAll(state, Days1900To2100()); }
void BM_Icu_RandomDays(benchmark::State& state) { IcuConvertAll(state, RandomDays()); }

BENCHMARK(BM_Icu_1900To2100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Icu_RandomDays)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
