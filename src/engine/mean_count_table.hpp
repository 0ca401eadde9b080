#pragma once
// The mean Hegira year and month of every whole-numbered date of the years
// −21067 to 24866 (whole_dates.hpp), as constant data computed when the
// program is built: the generator in generator/ runs the engine's own
// MeanCountOf (hegira_rules.hpp), with the mean lunar year and month every
// conversion starts from, for each midnight n of the range (the entered day
// number n − 0.5) and packs where the mean month changes.
//
// The mean count depends on the entered day alone, and each of its steps
// keeps the order of the days: the Julian date and the days since the epoch
// are sums rounded to binary32 (exact below 2^23, to even whole numbers and
// then to whole numbers above), the quotient by the mean year is rounded
// once, its floor is the year, and the months are the rest of the year,
// multiplied back and divided by the mean month, rounded and floored. So the
// mean year and month never fall from one day to the next; the generator
// finds for every n that the month rises by one at a time from 0 to 11 within
// a year and that the next day after month 11 is month 0 of the next year,
// and it fails the build when any day does otherwise. A mean year is then
// fully told by the days on which its 12 months begin: month m begins
// ⌊29.530588 × m⌋ days after month 0, or a day or two later or earlier where
// the roundings put the boundary, which the generator measures. One 64-bit
// word holds one mean year:
//
//   bits 0–24              the midnight count of the day month 0 begins, plus 2^24
//   bits 25 + 3(m−1) ...   for months 1 to 11, the days month m begins after
//                          ⌊29.530588 × m⌋ days, plus 2 (3 bits each)
//
// and one word after the last year holds the first day of the year beyond:
// 47,345 words, 378,760 bytes.
// In the first and the last year of the range the months outside it get
// starts that only keep the order (before the range and after it).
//
// The generator reads every n of the range back through MeanYearMonthIn below,
// from the words it writes, and compares it with MeanCountOf.

#include <cstdint>

namespace quorvantel::engine::mean_count_table {

// The first and the last mean Hegira year (the floor of the years since the
// epoch, before the corrections) of the whole-numbered dates.
inline constexpr int kFirstYear = -22354;
inline constexpr int kLastYear = 24989;
inline constexpr int kYearCount = kLastYear - kFirstYear + 1;
inline constexpr int kWordCount = kYearCount + 1;

inline constexpr int kStartBits = 25;
inline constexpr int kStartBias = 1 << 24;
inline constexpr int kMonthBits = 3;
inline constexpr int kMonthBias = 2;
inline constexpr int kSmallestMonthShift = -kMonthBias;
inline constexpr int kLargestMonthShift = (1 << kMonthBits) - 1 - kMonthBias;

// Written by the generator into the build tree.
extern const std::uint64_t kWords[kWordCount];

// ⌊29.530588 × m⌋ for the months 0 to 12 of a year.
constexpr int MeanMonthDays(int month) { return month * 29530588 / 1000000; }

// The midnight count of the first day of the year a word holds.
constexpr int YearStartIn(std::uint64_t word) {
  return static_cast<int>(word & ((std::uint64_t{1} << kStartBits) - 1)) - kStartBias;
}

// The days from the first day of the year to the first of month 0 to 11.
constexpr int MonthStartIn(std::uint64_t word, int month) {
  if (month == 0) return 0;
  const int shift = static_cast<int>((word >> (kStartBits + kMonthBits * (month - 1))) &
                                     ((1u << kMonthBits) - 1)) -
                    kMonthBias;
  return MeanMonthDays(month) + shift;
}

struct MeanYearMonth {
  int year;   // the mean Hegira year, before the corrections
  int month;  // 0 to 11
};

// The days into a year beyond which the month read below is clamped; every
// year of the table is shorter (the generator checks).
inline constexpr int kLongestYear = 384;

// For the days 0 to kLongestYear − 1 into a year, the last month whose start
// is sure to lie on or before that day: the last m with ⌊29.530588 × m⌋ +
// kLargestMonthShift at most the days, else 0. The month of the day is that
// one or the next: the one after the next begins at least ⌊29.530588 × m⌋ +
// 59 − kMonthBias days into the year, later than the day.
struct LowMonths {
  std::uint8_t month[kLongestYear];
};
inline constexpr LowMonths kLowMonths = [] {
  LowMonths low{};
  for (int days = 0; days < kLongestYear; ++days) {
    int month = 0;
    while (month < 11 && MeanMonthDays(month + 1) + kLargestMonthShift <= days) ++month;
    low.month[days] = static_cast<std::uint8_t>(month);
  }
  return low;
}();

// The index of the word that holds the mean year of the day whose midnight
// count is n (a day of the range), in `words`: from an estimate of
// (n + 466967) ÷ 354.36707 (the days since the epoch, less the half, over
// the mean year), put right by the starts of the years.
constexpr int YearIndexIn(const std::uint64_t* words, int n) {
  // 2^32 ÷ 354.36707 = 12120146.8: off by less than a day over the range.
  const std::int64_t estimate = (std::int64_t{n + 466967} * 12120147) >> 32;
  int index = static_cast<int>(estimate) - kFirstYear;
  if (index < 0) index = 0;
  if (index > kYearCount - 1) index = kYearCount - 1;
  while (index < kYearCount - 1 && YearStartIn(words[index + 1]) <= n) ++index;
  while (index > 0 && YearStartIn(words[index]) > n) --index;
  return index;
}

// The mean month of the day `days` into the year `word` holds: the month
// kLowMonths gives, or the next one where that has begun.
constexpr int MonthIn(std::uint64_t word, int days) {
  int month = kLowMonths.month[days < kLongestYear ? days : kLongestYear - 1];
  if (month < 11 && MonthStartIn(word, month + 1) <= days) ++month;
  return month;
}

// The mean year and month of the day whose midnight count is n (a day of the
// range), read from `words`.
constexpr MeanYearMonth MeanYearMonthIn(const std::uint64_t* words, int n) {
  const int index = YearIndexIn(words, n);
  return MeanYearMonth{kFirstYear + index, MonthIn(words[index], n - YearStartIn(words[index]))};
}

inline MeanYearMonth MeanYearMonthOf(int n) { return MeanYearMonthIn(kWords, n); }

}  // namespace quorvantel::engine::mean_count_table
