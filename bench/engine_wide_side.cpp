// One side of bench_engine_wide (engine_wide_side.hpp): compiled once per
// wide type, with QV_BENCH_SIDE naming the side.

#include "engine_wide_side.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

#include "day_sets.hpp"
#include "engine/conversion.hpp"
#include "wide/wide.hpp"

#if QV_WIDE_IS_NATIVE != (QV_BENCH_SIDE_IS_SOFT == 0)
#error "the wide type of this side is not the one it is named for"
#endif

namespace QV_BENCH_SIDE {
namespace {

using quorvantel::engine::Conversion;
using quorvantel::engine::Converter;
using quorvantel::engine::DateTriple;
using quorvantel::engine::Real;

// The dates of a set of days.
std::vector<DateTriple> DatesOf(const std::vector<quorvantel::bench::Day>& days) {
  std::vector<DateTriple> dates;
  dates.reserve(days.size());
  for (const quorvantel::bench::Day& day : days) dates.push_back(day.date);
  return dates;
}

// The set is built on the first call and kept. Callers pass it as an argument to ConvertAll, so
// building it is over before the timed loop starts.
const std::vector<DateTriple>& Days1900To2100() {
  static const std::vector<DateTriple> days =
      DatesOf(quorvantel::bench::EveryDayOfYears(1900, 2100));
  return days;
}

const std::vector<DateTriple>& RandomDays() {
  // The fixed seed gives both copies of the engine the same days, without which their digests
  // could not be compared.
  static const std::vector<DateTriple> days =
      DatesOf(quorvantel::bench::RandomDaysOfYears(1, 9999, 20240305));
  return days;
}

void ConvertEach(Converter& converter, const std::vector<DateTriple>& days) {
  for (const DateTriple& day : days) {
    const Conversion conversion = converter.Convert(day);
    // Keeps the compiler from dropping a conversion whose result nothing reads.
    benchmark::DoNotOptimize(conversion);
  }
}

void ConvertAll(benchmark::State& state, const std::vector<DateTriple>& days, bool fresh_converter) {
  Converter converter;
  // This pass runs before the timed loop, so filling the memo is not counted.
  if (!fresh_converter) ConvertEach(converter, days);
  for (auto _ : state) {
    // Replacing the converter drops what the previous pass left in it; the replacement itself is
    // part of the measured time.
    if (fresh_converter) converter = Converter{};
    ConvertEach(converter, days);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(days.size()));
}

}  // namespace

void WarmWholeDates(benchmark::State& state) { ConvertAll(state, Days1900To2100(), false); }
void ColdWholeDates(benchmark::State& state) { ConvertAll(state, Days1900To2100(), true); }
void WarmRandomDays(benchmark::State& state) { ConvertAll(state, RandomDays(), false); }

std::uint64_t DigestOfWholeDates() {
  std::uint64_t hash = 0xCBF29CE484222325u;
  // Hashes the bit pattern, not the value, so a difference in the last bit or in the sign of a
  // zero changes the digest. Bytes go in lowest first: 1.0f, 0x3F800000, enters as 00, 00, 80, 3F.
  auto add = [&](Real value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFF;
      hash *= 0x100000001B3u;
    }
  };
  // One converter serves both sets in a fixed order, since the hash depends on the order of its
  // input.
  Converter converter;
  for (const std::vector<DateTriple>* days : {&Days1900To2100(), &RandomDays()}) {
    for (const DateTriple& day : *days) {
      const Conversion conversion = converter.Convert(day);
      add(conversion.hegira.day);
      add(conversion.hegira.month);
      add(conversion.hegira.year);
      add(static_cast<Real>(conversion.weekday));
      add(conversion.julian_date);
    }
  }
  return hash;
}

}  // namespace QV_BENCH_SIDE
