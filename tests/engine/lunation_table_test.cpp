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
#include <memory>
#include <vector>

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

// The first lunation of the n-th page beyond the table.
int FarLunation(int page) { return (table::kLast / 512 + 2 + page) * 512; }

TEST(LunationMemo, HoldsAtMostItsPagesAndComputesAGivenUpPageAgain) {
  LunationCache memo(3);
  for (int page = 0; page < 10; ++page) {
    EXPECT_TRUE(GivesComputedMidnight(memo, FarLunation(page) + page)) << "page " << page;
    EXPECT_EQ(memo.PageCount(), static_cast<std::size_t>(std::min(page + 1, 3)));
  }
  // The three used last are held; the others were given up, oldest first.
  for (int page = 0; page < 10; ++page) EXPECT_EQ(memo.Remembers(FarLunation(page)), page >= 7);
  // A page used again is the last to go.
  EXPECT_TRUE(GivesComputedMidnight(memo, FarLunation(7) + 1));
  EXPECT_TRUE(GivesComputedMidnight(memo, FarLunation(0)));
  EXPECT_TRUE(memo.Remembers(FarLunation(7)));
  EXPECT_FALSE(memo.Remembers(FarLunation(8)));
  // A page given up and made again gives the same bits, the entries asked
  // before and new ones alike.
  for (int page = 0; page < 10; ++page) {
    for (const int offset : {0, page, 511}) {
      EXPECT_TRUE(GivesComputedMidnight(memo, FarLunation(page) + offset)) << "page " << page;
    }
  }
  EXPECT_EQ(memo.PageCount(), 3u);
  // Below the table likewise.
  for (int page = 0; page < 6; ++page) EXPECT_TRUE(GivesComputedMidnight(memo, -FarLunation(page)));
  EXPECT_EQ(memo.PageCount(), 3u);
}

TEST(LunationMemo, AllMemosTogetherHoldAtMostTheirTotal) {
  const std::size_t before = LunationCache::PagesOfAllMemos();
  constexpr std::size_t kMemos =
      LunationCache::kPagesOfAllMemos / LunationCache::kMostPagesOfOneMemo + 2;
  {
    std::vector<std::unique_ptr<LunationCache>> memos;
    for (std::size_t made = 0; made < kMemos; ++made) {
      memos.push_back(std::make_unique<LunationCache>());
      for (std::size_t page = 0; page < LunationCache::kMostPagesOfOneMemo + 8; ++page) {
        const int k = -FarLunation(static_cast<int>(page + 1000 * made));
        if (!GivesComputedMidnight(*memos.back(), k)) ADD_FAILURE() << "memo " << made;
      }
      EXPECT_LE(memos.back()->PageCount(), LunationCache::kMostPagesOfOneMemo);
    }
    EXPECT_EQ(LunationCache::PagesOfAllMemos(), LunationCache::kPagesOfAllMemos);
    // The last memo found the total reached: it remembers nothing and still
    // gives every midnight.
    EXPECT_EQ(memos.back()->PageCount(), 0u);
    EXPECT_TRUE(GivesComputedMidnight(*memos.back(), FarLunation(3)));
    // A page given back by one memo can be taken by another.
    memos.front().reset();
    EXPECT_TRUE(GivesComputedMidnight(*memos.back(), FarLunation(3)));
    EXPECT_EQ(memos.back()->PageCount(), 1u);
  }
  EXPECT_EQ(LunationCache::PagesOfAllMemos(), before);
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
