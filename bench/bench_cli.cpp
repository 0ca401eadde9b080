// The batch form end to end: one million date lines from a file, through
// RunCommandLine with "-", to a null output, side by side with a loop that
// only copies the same lines, and with the process held to one processor.
// After the runs a table puts the figures beside each other:
//   - CPU time per line of one worker, and wall time per line of each run;
//   - CPU time per line of one worker on every day of 1900 to 2100, and on
//     random days of the years 1 to 9999 (--lenient);
//   - how much faster 8 workers and all usable processors are than one;
//   - the wall time of all workers against the line copy;
//   - one worker checking real days against --lenient, and json and csv
//     against text;
//   - the default on one processor (one worker) against one worker, and 8
//     workers on one processor against one worker.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "day_sets.hpp"
#include "scripting/command_line.hpp"
#include "scripting/line_source.hpp"
#include "scripting/parallel_batch.hpp"
#include "timing_reporter.hpp"

namespace {

using quorvantel::scripting::BatchSettings;

constexpr int kLines = 1'000'000;

// Whole-numbered dates of the years 1900 to 2099 in the forms people type,
// one per line.
std::FILE* MillionDates() {
  static std::FILE* const file = [] {
    std::FILE* made = std::tmpfile();
    std::string text;
    int day = 1, month = 1, year = 1900;
    for (int line = 0; line < kLines; ++line) {
      text += std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + "\n";
      day = day % 28 + 1 + (line % 3 == 0 ? 1 : 0);
      if (day > 28) day = 1;
      if (line % 7 == 0) month = month % 12 + 1;
      if (line % 31 == 0) year = year == 2099 ? 1900 : year + 1;
    }
    std::fwrite(text.data(), 1, text.size(), made);
    std::fflush(made);
    return made;
  }();
  return file;
}

std::FILE* FileOf(const std::string& text) {
  std::FILE* made = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), made);
  std::fflush(made);
  return made;
}

// The days as lines "day/month/year", again from the first when they run
// out, kLines in all.
std::FILE* LinesOf(const std::vector<quorvantel::bench::Day>& days) {
  std::string text;
  for (int line = 0; line < kLines; ++line) {
    const quorvantel::engine::MiladiDate& date =
        days[static_cast<std::size_t>(line) % days.size()].date;
    text += std::to_string(static_cast<int>(date.day)) + "/" +
            std::to_string(static_cast<int>(date.month)) + "/" +
            std::to_string(static_cast<int>(date.year)) + "\n";
  }
  return FileOf(text);
}

// Every day of 1900 to 2100 in order, one per line.
std::FILE* EveryDay() {
  static std::FILE* const file = LinesOf(quorvantel::bench::EveryDayOfYears(1900, 2100));
  return file;
}

// Random days of the years 1 to 9999 (the same ones in every run), read with
// --lenient so that every one is converted.
std::FILE* RandomDays() {
  static std::FILE* const file =
      LinesOf(quorvantel::bench::RandomDaysOfYears(1, 9999, 20240315, kLines));
  return file;
}

void RunBatch(benchmark::State& state, const BatchSettings& settings,
              std::vector<std::string> options = {}, std::FILE* in = MillionDates()) {
  std::FILE* sink = std::fopen("/dev/null", "w");
  options.insert(options.begin(), "quorvantel");
  options.push_back("-");
  std::vector<char*> argv;
  for (std::string& option : options) argv.push_back(option.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(options.size());
  for (auto _ : state) {
    std::rewind(in);
    const int status =
        quorvantel::scripting::RunCommandLine(argc, argv.data(), in, sink, sink, settings);
    if (status != 0) state.SkipWithError("a line did not convert");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  std::fclose(sink);
}

// The batch path with `state.range(0)` workers; 0 is the default, one per
// usable processor.
void BM_Batch(benchmark::State& state) {
  BatchSettings settings;
  settings.workers = static_cast<unsigned>(state.range(0));
  RunBatch(state, settings);
}

// One worker with the options of `state.range(0)`: the default (each day
// checked to be a real day in the range), --lenient (no check, as the form
// reads), and the json and csv formats.
const std::vector<std::string> kOptionSets[] = {
    {}, {"--lenient"}, {"--format=json"}, {"--format=csv"}};

void BM_BatchOptions(benchmark::State& state) {
  BatchSettings settings;
  settings.workers = 1;
  RunBatch(state, settings, kOptionSets[state.range(0)]);
}

// One worker on the line sets of `state.range(0)`: every day of 1900 to
// 2100 with the defaults, and random days of the years 1 to 9999 with
// --lenient.
void BM_BatchLineSets(benchmark::State& state) {
  BatchSettings settings;
  settings.workers = 1;
  if (state.range(0) == 0) {
    RunBatch(state, settings, {}, EveryDay());
  } else {
    RunBatch(state, settings, {"--lenient"}, RandomDays());
  }
}

// The process held to its first usable processor (as under taskset -c),
// with the default workers and with 8.
void BM_BatchOnOneProcessor(benchmark::State& state) {
  cpu_set_t before;
  sched_getaffinity(0, sizeof before, &before);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &before)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  sched_setaffinity(0, sizeof one, &one);
  BatchSettings settings;
  settings.workers = static_cast<unsigned>(state.range(0));
  RunBatch(state, settings);
  sched_setaffinity(0, sizeof before, &before);
}

// What a program that only copies lines does with the same input: read them
// through the same line source and write each with its line feed.
void BM_CopyLines(benchmark::State& state) {
  std::FILE* in = MillionDates();
  std::FILE* sink = std::fopen("/dev/null", "w");
  std::string pending;
  for (auto _ : state) {
    std::rewind(in);
    quorvantel::scripting::LineSource source(
        in, [](void*) {}, nullptr);
    quorvantel::scripting::InputLine line;
    while (source.Next(line)) {
      pending += line.text;
      pending += '\n';
      if (pending.size() >= (1 << 16)) {
        std::fwrite(pending.data(), 1, pending.size(), sink);
        pending.clear();
      }
    }
    std::fwrite(pending.data(), 1, pending.size(), sink);
    pending.clear();
    std::fflush(sink);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  std::fclose(sink);
}

BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Batch)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_BatchOptions)
    ->ArgName("options")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_BatchLineSets)
    ->ArgName("set")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_BatchOnOneProcessor)
    ->ArgName("workers")
    ->Arg(0)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The report, then the times a line of the runs against each other.
class TableReporter : public quorvantel::bench::TimingReporter {
 public:
  void PrintTable() const override {
    // The times of a line.
    const auto find = [&](const std::string& name) -> std::optional<Times> {
      const Times* run = Find(name);
      if (run == nullptr) return std::nullopt;
      return Times{run->wall_ns / kLines, run->cpu_ns / kLines};
    };
    const std::optional<Times> copy = find("BM_CopyLines/process_time/real_time");
    const std::optional<Times> one = find("BM_Batch/workers:1/process_time/real_time");
    const std::optional<Times> eight = find("BM_Batch/workers:8/process_time/real_time");
    const std::optional<Times> all = find("BM_Batch/workers:0/process_time/real_time");
    const std::optional<Times> pinned =
        find("BM_BatchOnOneProcessor/workers:0/process_time/real_time");
    const std::optional<Times> pinned8 =
        find("BM_BatchOnOneProcessor/workers:8/process_time/real_time");
    std::printf("\nBatch path, %d lines; %u usable processors\n", kLines,
                quorvantel::scripting::UsableProcessors());
    if (one)
      std::printf("  one worker:                 %7.1f ns CPU a line, %7.1f ns wall\n", one->cpu_ns,
                  one->wall_ns);
    if (copy)
      std::printf("  line copy:                  %7.1f ns CPU a line, %7.1f ns wall\n",
                  copy->cpu_ns, copy->wall_ns);
    if (one && eight)
      std::printf("  8 workers against one:      %7.2f x faster\n", one->wall_ns / eight->wall_ns);
    if (one && all)
      std::printf("  all workers against one:    %7.2f x faster\n", one->wall_ns / all->wall_ns);
    if (all && copy)
      std::printf("  all workers against copy:   %7.2f x the copy's wall time\n",
                  all->wall_ns / copy->wall_ns);
    const std::optional<Times> checked = find("BM_BatchOptions/options:0/process_time/real_time");
    const std::optional<Times> lenient = find("BM_BatchOptions/options:1/process_time/real_time");
    const std::optional<Times> json = find("BM_BatchOptions/options:2/process_time/real_time");
    const std::optional<Times> csv = find("BM_BatchOptions/options:3/process_time/real_time");
    if (checked && lenient)
      std::printf("  real days checked:          %7.2f x the CPU time of --lenient\n",
                  checked->cpu_ns / lenient->cpu_ns);
    if (json && checked)
      std::printf("  --format=json:              %7.2f x the CPU time of text\n",
                  json->cpu_ns / checked->cpu_ns);
    if (csv && checked)
      std::printf("  --format=csv:               %7.2f x the CPU time of text\n",
                  csv->cpu_ns / checked->cpu_ns);
    const std::optional<Times> every_day = find("BM_BatchLineSets/set:0/process_time/real_time");
    const std::optional<Times> random_days = find("BM_BatchLineSets/set:1/process_time/real_time");
    if (every_day)
      std::printf("  every day 1900-2100:        %7.1f ns CPU a line (one worker)\n",
                  every_day->cpu_ns);
    if (random_days)
      std::printf("  random days, --lenient:     %7.1f ns CPU a line (one worker)\n",
                  random_days->cpu_ns);
    if (pinned && one)
      std::printf("  one processor, default:     %7.2f x the wall time of one worker\n",
                  pinned->wall_ns / one->wall_ns);
    if (pinned8 && one)
      std::printf("  one processor, 8 workers:   %7.2f x the wall time of one worker\n",
                  pinned8->wall_ns / one->wall_ns);
  }
};

}  // namespace

int main(int argc, char** argv) {
  TableReporter reporter;
  return quorvantel::bench::RunBenchmarks(argc, argv, reporter);
}
