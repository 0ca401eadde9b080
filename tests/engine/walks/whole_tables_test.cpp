// The integer shortcuts of the whole-date path against the computations they
// replace: the mean count table against the mean count, and the integer
// lunation estimate against LunationIndexNear, each over its whole domain.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/hegira_rules.hpp"
#include "engine/mean_count_table.hpp"
#include "engine/new_moon.hpp"
#include "engine/whole_dates.hpp"
#include "engine/whole_lunation_estimate.hpp"

namespace quorvantel::engine {
namespace {

namespace table = mean_count_table;

// Every midnight count of the whole-date range, and the days just around
// the starts of the table's years, read back from the table: the mean year
// and month of MeanCountOf with the mean lengths of every conversion.
TEST(MeanCountTable, GivesTheMeanCountOfEveryDayOfTheRange) {
  const Calendar calendar;
  const int first_n = MidnightCount(0, 1, kWholeDateFirstYear);
  const int last_n = MidnightCount(31, 12, kWholeDateLastYear);
  int failures = 0;
  for (int n = first_n; n <= last_n; ++n) {
    const hegira::MeanCount count = hegira::MeanCountOf(calendar, static_cast<Real>(n) - 0.5f);
    const table::MeanYearMonth read = table::MeanYearMonthOf(n);
    if ((static_cast<Real>(read.year) != count.year ||
         static_cast<Real>(read.month) != count.month) &&
        ++failures <= 10) {
      ADD_FAILURE() << "midnight count " << n << ": " << read.year << "/" << read.month
                    << " for " << count.year << "/" << count.month;
    }
  }
  EXPECT_EQ(failures, 0);
}

// Every word of the table: the year it holds begins on the day it names (the
// day before lies in the year before), and its months begin in order on the
// days it names, wherever those lie in the range.
TEST(MeanCountTable, EveryYearBeginsAndChangesMonthWhereTheMeanCountDoes) {
  const Calendar calendar;
  const int first_n = MidnightCount(0, 1, kWholeDateFirstYear);
  const int last_n = MidnightCount(31, 12, kWholeDateLastYear);
  const auto in_range = [&](int n) { return n >= first_n && n <= last_n; };
  const auto mean_of = [&](int n) {
    return hegira::MeanCountOf(calendar, static_cast<Real>(n) - 0.5f);
  };
  int failures = 0;
  for (int index = 0; index < table::kYearCount; ++index) {
    const std::uint64_t word = table::kWords[index];
    const int year = table::kFirstYear + index;
    const int start = table::YearStartIn(word);
    if (!(start < table::YearStartIn(table::kWords[index + 1]))) {
      ADD_FAILURE() << "year " << year << " does not begin before the next";
      ++failures;
    }
    for (int month = 0; month <= 11; ++month) {
      const int first_day = start + table::MonthStartIn(word, month);
      if (month > 0 && !(table::MonthStartIn(word, month - 1) < table::MonthStartIn(word, month))) {
        ADD_FAILURE() << "year " << year << ": month " << month << " out of order";
        ++failures;
      }
      if (in_range(first_day)) {
        const hegira::MeanCount count = mean_of(first_day);
        if (count.year != static_cast<Real>(year) || count.month != static_cast<Real>(month)) {
          ADD_FAILURE() << "year " << year << ", month " << month << " does not begin on "
                        << first_day;
          ++failures;
        }
      }
      if (in_range(first_day - 1)) {
        const hegira::MeanCount count = mean_of(first_day - 1);
        const bool before = count.year < static_cast<Real>(year) ||
                            (count.year == static_cast<Real>(year) &&
                             count.month < static_cast<Real>(month));
        if (!before) {
          ADD_FAILURE() << "year " << year << ", month " << month << " begins before "
                        << first_day;
          ++failures;
        }
      }
      if (failures > 10) return;
    }
  }
  EXPECT_EQ(table::YearStartIn(table::kWords[0]) <= first_n, true);
  EXPECT_GT(table::YearStartIn(table::kWords[table::kYearCount]), last_n);
}

// Every day 0 to 367 into every year of the range, which holds every day of
// the year of every whole-numbered date of it.
TEST(WholeLunationEstimate, IsLunationIndexNearForEveryDayOfEveryYear) {
  int failures = 0;
  for (int year = kWholeDateFirstYear; year <= kWholeDateLastYear; ++year) {
    const int year_start = MidnightCount(0, 1, year);
    const Real year_start_day = static_cast<Real>(year_start) - 0.5f;
    for (int days = 0; days <= 367; ++days) {
      const Real day = static_cast<Real>(year_start + days) - 0.5f;
      const Real expected = LunationIndexNear(day, year_start_day, static_cast<Real>(year));
      const int estimate = WholeLunationIndexNear(days, year);
      if (static_cast<Real>(estimate) != expected && ++failures <= 10) {
        ADD_FAILURE() << "year " << year << ", day " << days << ": " << estimate << " for "
                      << expected;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quorvantel::engine
