// Cost of the texts of a conversion: the date text of typical Miladi and
// Hegira dates made by DateText against the same text made by the general
// number text for every field, and the weekday of typical midnights picked
// directly against the week arithmetic. After the runs a table puts each
// pair side by side with its ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/weekday.hpp"
#include "numbers/date_text.hpp"
#include "timing_reporter.hpp"

namespace {

using quorvantel::numbers::DateText;
using quorvantel::numbers::GeneralDateText;
using quorvantel::numbers::kHegiraPad;
using quorvantel::numbers::kMiladiPad;

struct Date {
  float day, month, year;
  std::string_view pad;
};

// Miladi dates of 1900 to 2099 and Hegira dates of 1318 to 1521, one- and
// two-digit days and months alike.
std::vector<Date> TypicalDates() {
  std::vector<Date> dates;
  for (int i = 0; i < 1024; ++i) {
    const auto day = static_cast<float>(i % 31 + 1);
    const auto month = static_cast<float>(i % 12 + 1);
    dates.push_back({day, month, static_cast<float>(1900 + i % 200), kMiladiPad});
    dates.push_back({day, month, static_cast<float>(1318 + i % 204), kHegiraPad});
  }
  return dates;
}

template <std::string (*Make)(float, float, float, std::string_view)>
void BM_DateText(benchmark::State& state) {
  const std::vector<Date> dates = TypicalDates();
  std::size_t i = 0;
  for (auto _ : state) {
    const Date& date = dates[i];
    benchmark::DoNotOptimize(Make(date.day, date.month, date.year, date.pad));
    if (++i == dates.size()) i = 0;
  }
}

void BM_DateTextFast(benchmark::State& state) { BM_DateText<DateText>(state); }
void BM_DateTextGeneral(benchmark::State& state) { BM_DateText<GeneralDateText>(state); }

// The midnights of 1900 to 2099, in the order of a walk through the days.
template <quorvantel::engine::Weekday (*Weekday)(float)>
void BM_Weekday(benchmark::State& state) {
  std::vector<float> julian_dates;
  for (int day = 0; day < 73'000; ++day)
    julian_dates.push_back(2415020.5f + static_cast<float>(day));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Weekday(julian_dates[i]));
    if (++i == julian_dates.size()) i = 0;
  }
}

void BM_WeekdayFast(benchmark::State& state) { BM_Weekday<quorvantel::engine::WeekdayOf>(state); }
void BM_WeekdayGeneral(benchmark::State& state) {
  BM_Weekday<quorvantel::engine::GeneralWeekdayOf>(state);
}

BENCHMARK(BM_DateTextFast);
BENCHMARK(BM_DateTextGeneral);
BENCHMARK(BM_WeekdayFast);
BENCHMARK(BM_WeekdayGeneral);

// The report, then the CPU time a call of the fast paths against the general ones.
class TableReporter : public quorvantel::bench::TimingReporter {
 public:
  void PrintTable() const override {
    const auto find = [&](const std::string& name) {
      const Times* run = Find(name);
      return run == nullptr ? 0.0 : run->cpu_ns;
    };
    const double fast = find("BM_DateTextFast");
    const double general = find("BM_DateTextGeneral");
    const double weekday_fast = find("BM_WeekdayFast");
    const double weekday_general = find("BM_WeekdayGeneral");
    std::printf("\nTexts of a conversion, CPU time a call\n");
    if (fast > 0 && general > 0) {
      std::printf("  date text, whole fields:    %7.1f ns\n", fast);
      std::printf("  date text, general:         %7.1f ns\n", general);
      std::printf("  general against whole:      %7.2f x the time\n", general / fast);
    }
    if (weekday_fast > 0 && weekday_general > 0) {
      std::printf("  weekday of a midnight:      %7.1f ns\n", weekday_fast);
      std::printf("  weekday, week arithmetic:   %7.1f ns\n", weekday_general);
      std::printf("  arithmetic against direct:  %7.2f x the time\n",
                  weekday_general / weekday_fast);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  TableReporter reporter;
  return quorvantel::bench::RunBenchmarks(argc, argv, reporter);
}
