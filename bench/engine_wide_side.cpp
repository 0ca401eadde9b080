// One side of bench_engine_wide (engine_wide_side.hpp): compiled once per
// wide type, with QV_BENCH_SIDE naming the side.

#include "engine_wide_side.hpp"

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/day_number.hpp"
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

// The list is built on the first call and kept, so later callers share it. It is passed to
// ConvertAll as an argument, which puts the building outside the timed loop.
const std::vector<DateTriple>& Days1900To2100() {
  static const std::vector<DateTriple> days = [] {
    std::vector<DateTriple> result;
    const Real first = quorvantel::engine::DayNumberOfDate(1, 1, 1900);
    const Real last = quorvantel::engine::DayNumberOfDate(31, 12, 2100);
    for (Real n = first; n <= last; n += 1) result.push_back(quorvantel::engine::DateOfDayNumber(n));
    return result;
  }();
  return days;
}

// The fixed seed gives the same days on each run, so timings and digests of separate runs cover
// the same input.
const std::vector<DateTriple>& RandomDays() {
  static const std::vector<DateTriple> days = [] {
    constexpr int kCount = 200000;
    // Day numbers of whole dates end in one half here. Taking it off gives whole bounds for the
    // integer distribution, and the half is added back to each pick.
    const auto first = static_cast<std::int32_t>(quorvantel::engine::DayNumberOfDate(1, 1, 1) - 0.5f);
    const auto last = static_cast<std::int32_t>(quorvantel::engine::DayNumberOfDate(31, 12, 9999) - 0.5f);
    std::mt19937 random(20240305);
    std::uniform_int_distribution<std::int32_t> pick(first, last);
    std::vector<DateTriple> result;
    result.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
      result.push_back(quorvantel::engine::DateOfDayNumber(static_cast<Real>(pick(random)) + 0.5f));
    }
    return result;
  }();
  return days;
}

void ConvertEach(Converter& converter, const std::vector<DateTriple>& days) {
  for (const DateTriple& day : days) {
    const Conversion conversion = converter.Convert(day);
    benchmark::DoNotOptimize(conversion);
  }
}

// A warm run fills the converter in an untimed pass first. A cold run skips that pass and replaces
// the converter inside the loop, so its time includes making the new one.
void ConvertAll(benchmark::State& state, const std::vector<DateTriple>& days, bool fresh_converter) {
  Converter converter;
  if (!fresh_converter) ConvertEach(converter, days);
  for (auto _ : state) {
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

// Runs FNV-1a over the bit patterns of the results from both day lists, the random days included.
// Order counts, and a difference in one bit, even 0 against −0, changes the input to the hash.
std::uint64_t DigestOfWholeDates() {
  std::uint64_t hash = 0xCBF29CE484222325u;
  auto add = [&](Real value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Lowest byte first: 1.0f, with bits 0x3F800000, adds 00, 00, 80, 3F.
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFF;
      hash *= 0x100000001B3u;
    }
  };
  // One converter serves both lists, so the random days meet whatever it kept from the first list.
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
