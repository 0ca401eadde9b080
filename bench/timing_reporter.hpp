#pragma once
// The console report of a benchmark program that also keeps the times of
// every run, by name, for the table of ratios the program prints after the
// report; and the main() of such a program.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace quorvantel::bench {

class TimingReporter : public benchmark::ConsoleReporter {
 public:
  // The times of one run, per iteration.
  struct Times {
    double wall_ns = 0;
    double cpu_ns = 0;
  };

  // In colour only on a terminal, as the library's own report.
  TimingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown = runs;
    for (Run& run : shown) {
      Annotate(run);
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      const std::string name = run.benchmark_name();
      if (times_.find(name) == times_.end()) names_.push_back(name);
      const auto iterations = static_cast<double>(run.iterations);
      times_[name] = {run.real_accumulated_time * 1e9 / iterations,
                      run.cpu_accumulated_time * 1e9 / iterations};
    }
    ConsoleReporter::ReportRuns(shown);
  }

  // The times of the run of that name (with its arguments, "/real_time"
  // and the like), or nullptr when it did not run.
  const Times* Find(const std::string& name) const {
    const auto found = times_.find(name);
    return found == times_.end() ? nullptr : &found->second;
  }

  // The names of the runs, in the order they ran.
  const std::vector<std::string>& Names() const { return names_; }

  // The table after the report; nothing unless the program has one.
  virtual void PrintTable() const {}

 protected:
  // Changes a run before it is kept and shown (counters added, say).
  virtual void Annotate(Run& /*run*/) {}

 private:
  std::map<std::string, Times> times_;
  std::vector<std::string> names_;
};

// Runs the benchmarks the command line selects through `reporter`, then
// prints its table; the exit status of main().
inline int RunBenchmarks(int argc, char** argv, TimingReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable();
  benchmark::Shutdown();
  return 0;
}

}  // namespace quorvantel::bench
