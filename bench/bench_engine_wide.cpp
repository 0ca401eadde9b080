// The engine computing in the software extended type against the same
// engine computing in the x87 unit's long double, in one run: the engine's
// sources are built twice into this program (engine_wide_side.hpp). Warm:
// every day of 1900 to 2100, and pseudo-random days of the years 1 to 9999,
// with the converter's memo of new moons filled first; cold: the days of
// 1900 to 2100 with a fresh converter each pass. After the runs, the time per
// conversion of each copy and their ratio, and whether both copies gave the
// same results.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine_wide_side.hpp"
#include "timing_reporter.hpp"

namespace {

// The report, then each workload's time a conversion in both copies.
class RatioReporter : public quorvantel::bench::TimingReporter {
 public:
  void Annotate(Run& run) override {
    const auto items = run.counters.find("items_per_second");
    if (run.run_type == Run::RT_Iteration && !run.error_occurred && items != run.counters.end()) {
      nanoseconds_per_conversion_[run.benchmark_name()] = 1e9 / items->second.value;
    }
  }

  void PrintTable() const override {
    std::printf("\n%-16s %12s %12s %10s\n", "workload", "x87 ns", "soft ns", "soft/x87");
    for (const char* workload : {"WarmWholeDates", "ColdWholeDates", "WarmRandomDays"}) {
      const auto native = nanoseconds_per_conversion_.find(std::string("x87/") + workload);
      const auto soft = nanoseconds_per_conversion_.find(std::string("soft/") + workload);
      if (native == nanoseconds_per_conversion_.end() || soft == nanoseconds_per_conversion_.end())
        continue;
      std::printf("%-16s %12.1f %12.1f %10.2f\n", workload, native->second, soft->second,
                  soft->second / native->second);
    }
  }

 private:
  std::map<std::string, double> nanoseconds_per_conversion_;
};

}  // namespace

int main(int argc, char** argv) {
  struct Side {
    const char* name;
    void (*warm)(benchmark::State&);
    void (*cold)(benchmark::State&);
    void (*random)(benchmark::State&);
  };
  const Side sides[] = {
      {"x87", x87_side::WarmWholeDates, x87_side::ColdWholeDates, x87_side::WarmRandomDays},
      {"soft", soft_side::WarmWholeDates, soft_side::ColdWholeDates, soft_side::WarmRandomDays},
  };
  // Side by side for each workload, so that a change in the machine's load
  // touches both alike.
  for (const auto& [workload, pick] :
       {std::pair<const char*, int>{"WarmWholeDates", 0}, {"ColdWholeDates", 1}, {"WarmRandomDays", 2}}) {
    for (const Side& side : sides) {
      auto* function = pick == 0 ? side.warm : pick == 1 ? side.cold : side.random;
      benchmark::RegisterBenchmark((std::string(side.name) + "/" + workload).c_str(), function)
          ->Unit(benchmark::kMillisecond);
    }
  }
  RatioReporter reporter;
  const int status = quorvantel::bench::RunBenchmarks(argc, argv, reporter);
  if (status != 0) return status;
  const bool same = x87_side::DigestOfWholeDates() == soft_side::DigestOfWholeDates();
  std::printf("same results from both copies: %s\n", same ? "yes" : "NO");
  return same ? 0 : 1;
}
