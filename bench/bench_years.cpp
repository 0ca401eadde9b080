// Nanoseconds per conversion by year, side by side in one run: the days 1 to
// 28 of every month of each year, converted as the dialogue converts them
// (prepare, then ConvertToHegira), in three ways:
//
//   warm      one calendar kept across passes; the first pass is not timed
//   cold      a new calendar for each timed pass, so every pass is a first
//   per_date  a new calendar for every single conversion
//
// Beside the time per pass each line shows ns_per_date, x1900 (the time per
// conversion over that of the year 1900 converted the same way) and x_warm
// (over that of the same year converted warm).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/calendar.hpp"
#include "timing_reporter.hpp"

namespace {

using quorvantel::engine::Calendar;
using quorvantel::engine::DateTriple;
using quorvantel::engine::Real;

// 1900 first: the other years are compared with it.
constexpr int kYears[] = {1900, 0, -4000, 9999, 10000, 20000, -20000, 50000, -700000};

enum class Way { kWarm, kCold, kPerDate };

const char* NameOf(Way way) {
  switch (way) {
    case Way::kWarm:
      return "warm";
    case Way::kCold:
      return "cold";
    case Way::kPerDate:
      return "per_date";
  }
  return "";
}

std::vector<DateTriple> DatesOf(int year) {
  std::vector<DateTriple> dates;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 28; ++day) {
      dates.push_back(
          DateTriple{static_cast<Real>(day), static_cast<Real>(month), static_cast<Real>(year)});
    }
  }
  return dates;
}

void Convert(Calendar& calendar, const DateTriple& date) {
  quorvantel::engine::PrepareConversion(calendar);
  const DateTriple hegira =
      quorvantel::engine::ConvertToHegira(calendar, date.day, date.month, date.year);
  benchmark::DoNotOptimize(hegira);
}

void ConvertYear(benchmark::State& state, Way way, int year) {
  const std::vector<DateTriple> dates = DatesOf(year);
  Calendar kept;
  if (way == Way::kWarm) {
    for (const DateTriple& date : dates) Convert(kept, date);
  }
  for (auto _ : state) {
    switch (way) {
      case Way::kWarm:
        for (const DateTriple& date : dates) Convert(kept, date);
        break;
      case Way::kCold: {
        Calendar fresh;
        for (const DateTriple& date : dates) Convert(fresh, date);
        break;
      }
      case Way::kPerDate:
        for (const DateTriple& date : dates) {
          Calendar fresh;
          Convert(fresh, date);
        }
        break;
    }
  }
  state.counters["dates"] = static_cast<double>(dates.size());
}

struct Case {
  Way way;
  int year;
};

// Benchmark name → the way and the year it converts.
std::map<std::string, Case>& Cases() {
  static std::map<std::string, Case> cases;
  return cases;
}

// The console report with the time per conversion and the two ratios added
// to each line, from the lines reported before it.
class RatioReporter : public quorvantel::bench::TimingReporter {
 private:
  void Annotate(Run& run) override {
    const auto found = Cases().find(run.run_name.function_name);
    const auto dates = run.counters.find("dates");
    if (run.error_occurred || found == Cases().end() || dates == run.counters.end()) return;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_unit != benchmark::kTime) return;
    const double nanoseconds = run.GetAdjustedRealTime() * 1e9 /
                               benchmark::GetTimeUnitMultiplier(run.time_unit) /
                               dates->second.value;
    const Case& c = found->second;
    const std::string aggregate = run.run_type == Run::RT_Aggregate ? run.aggregate_name : "";
    per_date_[{NameOf(c.way), c.year, aggregate}] = nanoseconds;
    run.counters.erase("dates");
    run.counters["ns_per_date"] = nanoseconds;
    if (const double* base = Find(NameOf(c.way), kYears[0], aggregate)) {
      run.counters["x1900"] = nanoseconds / *base;
    }
    if (const double* warm = Find(NameOf(Way::kWarm), c.year, aggregate)) {
      run.counters["x_warm"] = nanoseconds / *warm;
    }
  }

  const double* Find(const std::string& way, int year, const std::string& aggregate) const {
    const auto found = per_date_.find({way, year, aggregate});
    return found == per_date_.end() ? nullptr : &found->second;
  }

  struct Key {
    std::string way;
    int year;
    std::string aggregate;
    bool operator<(const Key& other) const {
      return std::tie(way, year, aggregate) < std::tie(other.way, other.year, other.aggregate);
    }
  };
  std::map<Key, double> per_date_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Way way : {Way::kWarm, Way::kCold, Way::kPerDate}) {
    for (const int year : kYears) {
      const std::string name =
          std::string("ConvertYear/") + NameOf(way) + "/" + std::to_string(year);
      Cases()[name] = Case{way, year};
      benchmark::RegisterBenchmark(name.c_str(), [way, year](benchmark::State& state) {
        ConvertYear(state, way, year);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  RatioReporter reporter;
  return quorvantel::bench::RunBenchmarks(argc, argv, reporter);
}
