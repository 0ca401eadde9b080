// End to end through the batch form: one million date lines from a file,
// through RunCommandLine with "-", to a null output. Reports dates per second.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "scripting/command_line.hpp"

namespace {

constexpr int kLines = 1'000'000;

// Whole-numbered dates of the years 1900 to 2099 in the forms people type,
// one per line.
std::FILE* MillionDates() {
  std::FILE* file = std::tmpfile();
  std::string text;
  int day = 1, month = 1, year = 1900;
  for (int line = 0; line < kLines; ++line) {
    text += std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + "\n";
    day = day % 28 + 1 + (line % 3 == 0 ? 1 : 0);
    if (day > 28) day = 1;
    if (line % 7 == 0) month = month % 12 + 1;
    if (line % 31 == 0) year = year == 2099 ? 1900 : year + 1;
  }
  std::fwrite(text.data(), 1, text.size(), file);
  std::fflush(file);
  return file;
}

void BM_BatchMillionLines(benchmark::State& state) {
  std::FILE* in = MillionDates();
  std::FILE* sink = std::fopen("/dev/null", "w");
  char name[] = "quorvantel";
  char dash[] = "-";
  char* argv[] = {name, dash, nullptr};
  for (auto _ : state) {
    std::rewind(in);
    const int status = quorvantel::scripting::RunCommandLine(2, argv, in, sink, sink);
    if (status != 0) state.SkipWithError("a line did not convert");
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["dates_per_second"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
  std::fclose(sink);
  std::fclose(in);
}
BENCHMARK(BM_BatchMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
