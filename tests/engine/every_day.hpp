#pragma once
// Walks the civil days of a range of years as the engine reads them: Julian
// before 15 October 1582, Gregorian from then on, without a year 0.

namespace quorvantel::engine::testing {

inline int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  const int astronomical = year < 0 ? year + 1 : year;
  const bool julian_leap = ((astronomical % 4) + 4) % 4 == 0;
  const bool leap = year > 1582 ? julian_leap && (astronomical % 100 != 0 || astronomical % 400 == 0)
                                : julian_leap;
  return leap ? 29 : 28;
}

// Calls visit(day, month, year) for every day of the years first to last.
template <typename Visit>
void ForEachDay(int first_year, int last_year, Visit&& visit) {
  for (int year = first_year; year <= last_year; ++year) {
    if (year == 0) continue;
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(month, year); ++day) {
        if (year == 1582 && month == 10 && day >= 5 && day <= 14) continue;  // skipped by the reform
        visit(day, month, year);
      }
    }
  }
}

// The years −4713 to 9999 cut into blocks that the test runner can run side
// by side.
inline constexpr int kFirstYear = -4713;
inline constexpr int kLastYear = 9999;
inline constexpr int kYearsPerBlock = 500;
inline constexpr int kYearBlocks = (kLastYear - kFirstYear) / kYearsPerBlock + 1;

inline int FirstYearOfBlock(int block) { return kFirstYear + block * kYearsPerBlock; }
inline int LastYearOfBlock(int block) {
  const int last = FirstYearOfBlock(block) + kYearsPerBlock - 1;
  return last < kLastYear ? last : kLastYear;
}

}  // namespace quorvantel::engine::testing
