// Conversions per second (Hegira date, weekday and Julian date through
// Converter::Convert) over every day from 1 January
// 1900 to 31 December 2100 and over pseudo-random days of the years 1 to
// 9999; with ICU present, the same days through ICU's astronomical Islamic
// calendar beside them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "day_sets.hpp"
#include "engine/conversion.hpp"

#ifdef QV_BENCH_WITH_ICU
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#endif

namespace {

using quorvantel::bench::Day;
using quorvantel::engine::Conversion;
using quorvantel::engine::Converter;

// Every day of 1900 to 2100, and 200,000 pseudo-random days of the years 1
// to 9999.
const std::vector<Day>& Days1900To2100() {
  static const std::vector<Day> days = quorvantel::bench::EveryDayOfYears(1900, 2100);
  return days;
}

const std::vector<Day>& RandomDays() {
  static const std::vector<Day> days = quorvantel::bench::RandomDaysOfYears(1, 9999, 20240305);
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
      calendar->setTime(day.icu_millis, status);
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
