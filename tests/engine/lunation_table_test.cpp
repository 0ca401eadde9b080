// The lunation table built with the program, the memo of new moons beyond
// it, and the bound that lets a search pass new moons without computing them.

#include "engine/lunation_table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/lunation_cache.hpp"
#include "engine/whole_dates.hpp"
#include "support/wide_printer.hpp"
#include "support/walk_sample.hpp"

#include "engine/lunation_checks.hpp"

namespace quorvantel::engine {
namespace {

namespace table = lunation_table;

using testing::ComputedMidnight;
using testing::GivesComputedMidnight;
using testing::ExpectComputedMidnights;

TEST(LunationTable, SampledLunationsGiveTheMidnightsOfTheirNewMoons) {
  // A stride prime to the 30 lunations of a word visits every place in one.
  ExpectComputedMidnights(table::kFirst, table::kLast, 997);
  LunationCache memo;
  for (const int k : {table::kFirst, table::kFirst + 29, table::kFirst + 30, -3924, -1, 0, 1, 1236,
                      1521, 1528, 100183, table::kLast - 1, table::kLast}) {
    EXPECT_TRUE(GivesComputedMidnight(memo, k)) << "lunation " << k;
  }
}

TEST(LunationTable, CoversTheLunationsOfTheWholeDateYears) {
  // The search for a whole-numbered date ends on the latest lunation whose
  // midnight lies before the entered day, less than a lunation and a half
  // before it: for every such date that lunation is in the table. The
  // lunations just beyond are the first whose midnights no longer end in .5.
  const Real first_day = static_cast<Real>(MidnightCount(0, 1, kWholeDateFirstYear)) - 0.5f;
  const Real last_day = static_cast<Real>(MidnightCount(31, 12, kWholeDateLastYear)) - 0.5f;
  EXPECT_LE(table::MidnightOf(table::kFirst), first_day - 45);
  EXPECT_GE(table::MidnightOf(table::kLast), last_day);
  const Real below = ComputedMidnight(static_cast<Real>(table::kFirst - 1));
  const Real above = ComputedMidnight(static_cast<Real>(table::kLast + 1));
  EXPECT_EQ(below, std::floor(below));
  EXPECT_EQ(above, std::floor(above));
}

// Beyond the table a lunation is computed once and then remembered; the
// memo makes its pages only there.
TEST(LunationMemo, BeyondTheTableGivesTheMidnightsOfTheirNewMoons) {
  LunationCache memo;
  const int far[] = {table::kFirst - 1, table::kFirst - 2, table::kLast + 1,
                     table::kLast + 3,  -400000,           2000000,
                     -8680000,          -(1 << 30),        1 << 30};
  for (const int k : far) EXPECT_TRUE(GivesComputedMidnight(memo, k)) << "lunation " << k;
  const std::size_t pages = memo.PageCount();
  EXPECT_GE(pages, 6u);
  EXPECT_LE(pages, std::size(far));
  for (const int k : far)
    EXPECT_TRUE(GivesComputedMidnight(memo, k)) << "lunation " << k << " again";
  EXPECT_EQ(memo.PageCount(), pages);
  // Beyond 2^30 nothing is remembered.
  EXPECT_TRUE(GivesComputedMidnight(memo, (1 << 30) + 1024));
  EXPECT_TRUE(GivesComputedMidnight(memo, -(1 << 30) - 1024));
  EXPECT_EQ(memo.PageCount(), pages);
}

// The bound must hold for every lunation a search can pass, and be close
// enough to spare most new moons of the far searches.
TEST(EarliestMidnightOfLunation, NeverLiesAfterTheMidnight) {
  int failures = 0;
  Wide widest_margin = 0;
  auto check = [&](Real k) {
    const Wide bound = EarliestMidnightOfLunation(k);
    const Wide margin = ComputedMidnight(k) - bound;
    if (!(margin >= 0) && ++failures <= 10) ADD_FAILURE() << "lunation " << k;
    if (std::fabs(k) < 9e6f && margin > widest_margin) widest_margin = margin;
  };
  // Past the far end of the working range, and on to |T| = 10^5.
  for (int k = -13000000; k <= 13000000; k += 9973) check(static_cast<Real>(k));
  for (const Real k : {-123685000.0f, -1e8f, -3e7f, 0.0f, 3e7f, 1e8f, 123685000.0f}) check(k);
  EXPECT_EQ(failures, 0);
  // The searches around −700000 ask for lunations near −8.7 million.
  EXPECT_LT(widest_margin, 160);
  EXPECT_LT(ComputedMidnight(0) - EarliestMidnightOfLunation(0), 5);
}

TEST(EarliestMidnightOfLunation, IsNoBoundWhereTheNewMoonCanFault) {
  EXPECT_EQ(EarliestMidnightOfLunation(1.3e8f), -std::numeric_limits<Wide>::infinity());
  EXPECT_EQ(EarliestMidnightOfLunation(-1e10f), -std::numeric_limits<Wide>::infinity());
  EXPECT_EQ(EarliestMidnightOfLunation(std::numeric_limits<Real>::infinity()), -std::numeric_limits<Wide>::infinity());
}

}  // namespace
}  // namespace quorvantel::engine
