// Writes the mean count table (mean_count_table.hpp) as a C++ source file:
// the mean Hegira year and month of every whole-numbered date, computed by
// the engine's own MeanCountOf with the mean lengths every conversion starts
// from, packed as that header lays out. The build runs it and compiles its
// output into the engine, so the table is the computation's.
//
// Usage: mean_count_table_generator OUTPUT.cpp
// Fails, writing nothing, when the mean counts do not have the structure the
// table relies on, when a month start does not fit the format, or when any
// day of the range does not read back as computed.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/generator/word_table_source.hpp"
#include "engine/hegira_rules.hpp"
#include "engine/mean_count_table.hpp"
#include "engine/whole_dates.hpp"

namespace {

namespace engine = quorvantel::engine;
namespace table = quorvantel::engine::mean_count_table;

struct YearMonth {
  int year;
  int month;
};

// The mean count of the day whose midnight count is n, as whole numbers;
// false when it is not a whole year and a month 0 to 11.
bool MeanCountOfDay(const engine::Calendar& calendar, int n, YearMonth& out) {
  const engine::Real entered = static_cast<engine::Real>(n) - 0.5f;
  const engine::hegira::MeanCount count = engine::hegira::MeanCountOf(calendar, entered);
  out.year = static_cast<int>(count.year);
  out.month = static_cast<int>(count.month);
  return static_cast<engine::Real>(out.year) == count.year &&
         static_cast<engine::Real>(out.month) == count.month && out.month >= 0 && out.month <= 11;
}

bool Fail(int n, const char* why) {
  std::fprintf(stderr, "mean_count_table_generator: midnight count %d: %s\n", n, why);
  return false;
}

// The first day of each month of each year of the range; months that lie
// outside the range are kMissing.
constexpr int kMissing = INT32_MIN;

bool PackWords(std::vector<std::uint64_t>& words) {
  const int first_n = engine::MidnightCount(0, 1, engine::kWholeDateFirstYear);
  const int last_n = engine::MidnightCount(31, 12, engine::kWholeDateLastYear);
  const engine::Calendar calendar;

  YearMonth first{};
  if (!MeanCountOfDay(calendar, first_n, first)) return Fail(first_n, "no whole mean count");
  if (first.year != table::kFirstYear) {
    std::fprintf(stderr, "mean_count_table_generator: the first mean year is %d, not %d\n",
                 first.year, table::kFirstYear);
    return false;
  }
  std::vector<std::array<int, 12>> starts(table::kYearCount);
  for (auto& year : starts) year.fill(kMissing);
  starts[0][static_cast<std::size_t>(first.month)] = first_n;
  YearMonth previous = first;
  for (int n = first_n + 1; n <= last_n; ++n) {
    YearMonth current{};
    if (!MeanCountOfDay(calendar, n, current)) return Fail(n, "no whole mean count");
    if (current.year == previous.year && current.month == previous.month) continue;
    const bool next_month = current.year == previous.year && current.month == previous.month + 1;
    const bool next_year =
        current.year == previous.year + 1 && previous.month == 11 && current.month == 0;
    if (!next_month && !next_year) return Fail(n, "the mean count does not step to the next month");
    if (current.year > table::kLastYear) return Fail(n, "beyond the table's last year");
    starts[static_cast<std::size_t>(current.year - table::kFirstYear)]
          [static_cast<std::size_t>(current.month)] = n;
    previous = current;
  }
  if (previous.year != table::kLastYear) {
    std::fprintf(stderr, "mean_count_table_generator: the last mean year is %d, not %d\n",
                 previous.year, table::kLastYear);
    return false;
  }

  // The range begins within a month of the first year: that month and the
  // ones before it get the mean distances back from the first month that
  // begins in the range, but the month of the first day at the latest on
  // that day. The months after the range (last year) get the mean distances
  // on, but at least the day after the range.
  {
    auto& year = starts.front();
    if (first.month == 11) return Fail(first_n, "no month begins in the first year");
    const int anchor = first.month + 1;
    year[0] = year[static_cast<std::size_t>(anchor)] - table::MeanMonthDays(anchor);
    for (int month = 1; month < anchor; ++month) {
      year[static_cast<std::size_t>(month)] = year[0] + table::MeanMonthDays(month);
    }
    auto& entered = year[static_cast<std::size_t>(first.month)];
    if (entered > first_n) entered = first_n;
  }
  {
    auto& year = starts.back();
    for (int month = previous.month + 1; month <= 11; ++month) {
      const int mean = year[0] + table::MeanMonthDays(month);
      year[static_cast<std::size_t>(month)] = mean > last_n ? mean : last_n + 1;
    }
  }

  words.assign(table::kWordCount, 0);
  for (int index = 0; index < table::kYearCount; ++index) {
    const auto& year = starts[static_cast<std::size_t>(index)];
    for (const int start : year) {
      if (start == kMissing) return Fail(first_n, "a mean month without a day");
    }
    const int start = year[0];
    std::uint64_t word = static_cast<std::uint64_t>(start + table::kStartBias);
    if (start + table::kStartBias < 0 || start + table::kStartBias >= (1 << table::kStartBits)) {
      return Fail(start, "the start of the year does not fit the table");
    }
    for (int month = 1; month <= 11; ++month) {
      const int shift = year[static_cast<std::size_t>(month)] - start - table::MeanMonthDays(month);
      if (shift < table::kSmallestMonthShift || shift > table::kLargestMonthShift) {
        return Fail(year[static_cast<std::size_t>(month)],
                    "the month start lies too far from the mean one");
      }
      word |= static_cast<std::uint64_t>(shift + table::kMonthBias)
              << (table::kStartBits + table::kMonthBits * (month - 1));
    }
    words[static_cast<std::size_t>(index)] = word;
  }
  // The year beyond the last: it begins after the range.
  const int beyond = starts.back()[0] + table::MeanMonthDays(12) + 1;
  words.back() =
      static_cast<std::uint64_t>((beyond > last_n ? beyond : last_n + 1) + table::kStartBias);

  for (int index = 0; index < table::kYearCount; ++index) {
    const int length = table::YearStartIn(words[static_cast<std::size_t>(index) + 1]) -
                       table::YearStartIn(words[static_cast<std::size_t>(index)]);
    if (length > table::kLongestYear) {
      return Fail(table::YearStartIn(words[static_cast<std::size_t>(index)]),
                  "the year is longer than the table reads");
    }
  }

  // Every day of the range read back from the words.
  for (int n = first_n; n <= last_n; ++n) {
    YearMonth computed{};
    MeanCountOfDay(calendar, n, computed);
    const table::MeanYearMonth read = table::MeanYearMonthIn(words.data(), n);
    if (read.year != computed.year || read.month != computed.month) {
      return Fail(n, "the table does not give the mean count back");
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mean_count_table_generator OUTPUT.cpp\n");
    return 2;
  }
  std::vector<std::uint64_t> words;
  if (!PackWords(words)) return 1;
  const quorvantel::engine::generator::WordTable table_source{
      "mean_count_table_generator", "the engine's mean count", "engine/mean_count_table.hpp",
      "quorvantel::engine::mean_count_table"};
  return quorvantel::engine::generator::WriteSource(table_source, words, argv[1]);
}
