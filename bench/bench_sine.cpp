// The engine's sine (WideSine, rounded once) beside the C library's sinl on
// the same arguments, per call, with the ratio of the two for each set of
// arguments printed after the runs:
//
// - FewTurns: wide values within four turns, as the periodic terms of a new
//   moon pass them (M, 2M, M + M′, 2F − M, …);
// - FirstSine: the first sine's argument, a binary32 that grows with T², for
//   the lunations of the years −4713 to 9999;
// - Large: binary32 values up to 2^31, as the first sine meets in far years.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/real_arithmetic.hpp"
#include "engine/wide_sine.hpp"
#include "timing_reporter.hpp"

namespace {

using quorvantel::engine::Wide;

constexpr int kArguments = 4096;

std::vector<Wide> FewTurns() {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> turns(-4, 4);
  std::vector<Wide> arguments;
  for (int i = 0; i < kArguments; ++i) {
    // A wide value with all 64 bits of its significand in use.
    const Wide x =
        Wide{turns(random)} * Wide{6.283185307179586232} +
        quorvantel::wide::WideLdexp(Wide(random() >> 11), -80);
    arguments.push_back(x);
  }
  return arguments;
}

std::vector<Wide> FirstSine() {
  using namespace quorvantel::engine;
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int> lunation(-83000, 100000);
  std::vector<Wide> arguments;
  for (int i = 0; i < kArguments; ++i) {
    const Wide t = Store(static_cast<Real>(lunation(random)) / Bits32(0x449A9B33));
    const Wide c =
        Store(DegToRad((Bits32(0x4304DEB8) - Bits32(0x3C164A5A) * t) * t + Bits32(0x43268F5C)));
    arguments.push_back(c);
  }
  return arguments;
}

std::vector<Wide> Large() {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(14, 31);
  std::vector<Wide> arguments;
  for (int i = 0; i < kArguments; ++i)
    arguments.push_back(static_cast<float>(std::exp2(exponent(random))));
  return arguments;
}

// The C library's sine of the same value (as the x87 long double, where the
// benchmark is built); with the software type the result is only summed, as
// a binary64.
Wide LibrarySine(Wide x) {
#if QV_WIDE_IS_NATIVE
  return sinl(x);
#else
  return Wide{static_cast<double>(
      sinl(quorvantel::wide::WideFromBits<long double>(x.sign_exponent(), x.significand())))};
#endif
}

template <typename Sine>
void SumOfSines(benchmark::State& state, const std::vector<Wide>& arguments, Sine sine) {
  for (auto _ : state) {
    Wide sum = 0;
    for (const Wide x : arguments) sum += sine(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(arguments.size()));
}

// The report, then the time a call of the engine's sine against the C
// library's for each set of arguments.
class RatioReporter : public quorvantel::bench::TimingReporter {
 public:
  void PrintTable() const override {
    std::printf("\n%-10s %14s %14s %8s\n", "arguments", "WideSine ns", "sinl ns", "ratio");
    for (const char* set : {"FewTurns", "FirstSine", "Large"}) {
      const Times* wide = Find(std::string("WideSine/") + set);
      const Times* library = Find(std::string("sinl/") + set);
      if (wide == nullptr || library == nullptr) continue;
      const double wide_ns = wide->wall_ns / kArguments;
      const double library_ns = library->wall_ns / kArguments;
      std::printf("%-10s %14.1f %14.1f %8.2f\n", set, wide_ns, library_ns, wide_ns / library_ns);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, std::vector<Wide>> sets[] = {
      {"FewTurns", FewTurns()}, {"FirstSine", FirstSine()}, {"Large", Large()}};
  for (const auto& [name, arguments] : sets) {
    const std::vector<Wide>* values = &arguments;
    benchmark::RegisterBenchmark(
        (std::string("WideSine/") + name).c_str(), [values](benchmark::State& state) {
          SumOfSines(state, *values, [](Wide x) { return quorvantel::engine::WideSine(x); });
        });
    benchmark::RegisterBenchmark((std::string("sinl/") + name).c_str(),
                                 [values](benchmark::State& state) {
                                   SumOfSines(state, *values, [](Wide x) { return LibrarySine(x); });
                                 });
  }
  RatioReporter reporter;
  return quorvantel::bench::RunBenchmarks(argc, argv, reporter);
}
