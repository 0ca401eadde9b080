// Cost of one NumberText and one NumberFromLine call, over inputs that cover
// the notations and magnitudes a date field and its results see, and the
// whole binary32 range.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"

namespace {

using quorvantel::numbers::NumberFromLine;
using quorvantel::numbers::NumberText;

std::vector<float> DateValues() {
  return {5.0f, 3.0f, 2024.0f, 25.0f, 8.0f, 1445.0f, 12.5f, -44.0f, 1.0f / 3.0f, 29.53059f};
}

// The fixed seed gives every run the same values, so timings stay comparable. Rejected draws are
// replaced, so exactly `count` values come back.
std::vector<float> RandomFinite(std::size_t count) {
  std::mt19937 random(1);
  std::vector<float> values;
  while (values.size() < count) {
    const auto bits = static_cast<std::uint32_t>(random());
    // An exponent field of all ones means infinity or NaN: 0x7F800000 gives 0xFF and is skipped.
    // Zeros, subnormals and both signs stay in.
    if (((bits >> 23) & 0xFFu) != 0xFFu) values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

// `values` must not be empty, because the first element is read before the index is checked for
// wrapping.
void RunNumberText(benchmark::State& state, const std::vector<float>& values) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberText(values[i]));
    if (++i == values.size()) i = 0;
  }
}

void RunNumberFromLine(benchmark::State& state, const std::vector<std::string>& lines) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NumberFromLine(lines[i]));
    if (++i == lines.size()) i = 0;
  }
}

void BM_NumberTextDateValues(benchmark::State& state) { RunNumberText(state, DateValues()); }
void BM_NumberTextRandomBits(benchmark::State& state) { RunNumberText(state, RandomFinite(4096)); }

void BM_NumberFromLineDateFields(benchmark::State& state) {
  // Blanks around and between digits, a sign, a type suffix and hexadecimal (&H7E8 is 2024) take
  // turns, so the time is an average over them.
  RunNumberFromLine(state, {"5", " 3 ", "2024", "12.5", "-44", "1 9 9 0", "&H7E8", "31%"});
}

void BM_NumberFromLineNumberTexts(benchmark::State& state) {
  std::vector<std::string> lines;
  // The texts are made before the timed loop, which keeps NumberText's cost out of the result.
  for (float value : RandomFinite(4096)) lines.push_back(NumberText(value));
  RunNumberFromLine(state, lines);
}

void BM_NumberFromLineLongMantissa(benchmark::State& state) {
  // The first lies just above 1 + 2^-24, halfway between two neighbouring binary32 values, so only
  // its last digit settles the nearest one.
  RunNumberFromLine(state, {"1.00000005960464477539062501", "123456789012345678999E-30",
                            "0.000000000000000000000000000012345678901234567"});
}

BENCHMARK(BM_NumberTextDateValues);
BENCHMARK(BM_NumberTextRandomBits);
BENCHMARK(BM_NumberFromLineDateFields);
BENCHMARK(BM_NumberFromLineNumberTexts);
BENCHMARK(BM_NumberFromLineLongMantissa);

}  // namespace
