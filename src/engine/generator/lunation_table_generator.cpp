// Writes the lunation table (lunation_table.hpp) as a C++ source file: the
// new moon of every lunation it holds, computed by the engine's own
// NewMoonOfLunation, packed as that header lays out. The build runs it and
// compiles its output into the engine, so the table is the computation's.
//
// Usage: lunation_table_generator OUTPUT.cpp
// Fails, writing nothing, when a midnight does not fit the table's format.

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/generator/word_table_source.hpp"
#include "engine/lunation_table.hpp"
#include "engine/new_moon.hpp"
#include "engine/whole_dates.hpp"
#include "engine/whole_lunation_estimate.hpp"

namespace {

namespace engine = quorvantel::engine;
namespace table = quorvantel::engine::lunation_table;

engine::Real MidnightOfLunation(int k) {
  const engine::Real lunation = static_cast<engine::Real>(k);
  const engine::NewMoon moon =
      engine::NewMoonOfLunation(lunation, engine::CenturiesOfLunation(lunation));
  return engine::MidnightOfNewMoon(moon.whole_day, moon.fraction);
}

bool Fail(int k, const char* why) {
  std::fprintf(stderr, "lunation_table_generator: lunation %d: %s\n", k, why);
  return false;
}

// Packs the lunations of word `index`, checking every one against its
// midnight read back from the packed word.
bool PackWord(int index, std::uint64_t& word) {
  const int first = table::kFirst + index * table::kPerWord;
  const int last =
      first + table::kPerWord - 1 < table::kLast ? first + table::kPerWord - 1 : table::kLast;
  std::array<engine::Real, table::kPerWord> midnights{};
  std::array<int, table::kPerWord> distances{};
  int base = 0;
  for (int k = first; k <= last; ++k) {
    const engine::Real midnight = MidnightOfLunation(k);
    const engine::Real whole = midnight - 0.5f;
    if (!(whole > -0x1p23f && whole < 0x1p23f) ||
        static_cast<engine::Real>(static_cast<int>(whole)) != whole) {
      return Fail(k, "the midnight is not a day number ending in .5 below 2^23");
    }
    const int slot = k - first;
    midnights[slot] = midnight;
    distances[slot] = static_cast<int>(whole) - table::MeanDay(k);
    if (slot == 0 || distances[slot] < base) base = distances[slot];
  }
  if (base + table::kBaseBias < 0 || base > table::kLargestBase) {
    return Fail(first, "the distance from the mean new moon is out of the table's range");
  }
  word = static_cast<std::uint64_t>(base + table::kBaseBias);
  for (int k = first; k <= last; ++k) {
    const int step = distances[k - first] - base;
    if (step > table::kLargestStep) return Fail(k, "the distances within one word spread too far");
    word |= static_cast<std::uint64_t>(step) << (4 + 2 * (k - first));
  }
  for (int k = first; k <= last; ++k) {
    const engine::Real read = table::MidnightAt(k, table::DistanceIn(word, k));
    if (std::bit_cast<std::uint32_t>(read) != std::bit_cast<std::uint32_t>(midnights[k - first])) {
      return Fail(k, "the packed word does not give the midnight back");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lunation_table_generator OUTPUT.cpp\n");
    return 2;
  }
  std::vector<std::uint64_t> words(table::kWordCount);
  for (int index = 0; index < table::kWordCount; ++index) {
    if (!PackWord(index, words[static_cast<std::size_t>(index)])) return 1;
  }
  // What the search relies on: the midnights rise with the lunation, and
  // their distances from the mean new moons lie within the bounds it uses.
  int previous = 0;
  for (int k = table::kFirst; k <= table::kLast; ++k) {
    const int distance = table::DistanceIn(words[static_cast<std::size_t>(table::WordOf(k))], k);
    if (distance < table::kSmallestDistance || distance > table::kLargestDistance) {
      return Fail(k, "the distance from the mean new moon is beyond the bounds of the search");
    }
    const int whole = table::MeanDay(k) + distance;
    if (k > table::kFirst && !(whole > previous)) return Fail(k, "the midnights do not rise");
    previous = whole;
  }
  // The search for a whole-numbered date of the years −21067 to 24866 ends
  // on the earlier of its first estimate and the latest lunation whose
  // midnight lies before the entered day; the engine takes the latter
  // wherever the table gives it, which holds when no estimate lies below it.
  for (int year = engine::kWholeDateFirstYear; year <= engine::kWholeDateLastYear; ++year) {
    const int year_start = engine::MidnightCount(0, 1, year);
    for (int month = 1; month <= 12; ++month) {
      for (int day = 0; day <= 31; ++day) {
        const int n = engine::MidnightCount(day, month, year);
        int lunation = 0, whole_day = 0, next_whole_day = 0;
        if (!table::LatestBeforeIn(words.data(), n - 1, lunation, whole_day, next_whole_day)) {
          continue;
        }
        if (engine::WholeLunationIndexNear(n - year_start, year) < lunation) {
          std::fprintf(stderr,
                       "lunation_table_generator: %d.%d.%d: the estimate lies below the latest "
                       "lunation before the day\n",
                       day, month, year);
          return 1;
        }
      }
    }
  }
  const quorvantel::engine::generator::WordTable table_source{
      "lunation_table_generator", "the engine's new-moon computation", "engine/lunation_table.hpp",
      "quorvantel::engine::lunation_table"};
  return quorvantel::engine::generator::WriteSource(table_source, words, argv[1]);
}
