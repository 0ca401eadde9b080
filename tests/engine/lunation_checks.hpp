#pragma once
// The midnights the lunation table and its memo give, against the computed
// new moons.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "engine/lunation_cache.hpp"
#include "engine/lunation_table.hpp"
#include "engine/whole_dates.hpp"
#include "support/walk_sample.hpp"
#include "support/wide_printer.hpp"

namespace quorvantel::engine::testing {

namespace table = lunation_table;

inline Real ComputedMidnight(Real k) {
  const NewMoon moon = NewMoonOfLunation(k, CenturiesOfLunation(k));
  return MidnightOfNewMoon(moon.whole_day, moon.fraction);
}

// The midnight the memo gives for lunation k, asked as an int and as a Real,
// is the computed one, bit for bit.
inline bool GivesComputedMidnight(LunationCache& memo, int k) {
  const Real lunation = static_cast<Real>(k);
  const std::uint32_t computed = std::bit_cast<std::uint32_t>(ComputedMidnight(lunation));
  return std::bit_cast<std::uint32_t>(memo.MidnightOf(k)) == computed &&
         std::bit_cast<std::uint32_t>(memo.MidnightOf(lunation)) == computed;
}

inline void ExpectComputedMidnights(int first, int last, int stride) {
  LunationCache memo;
  int failures = 0;
  for (int k = first; k <= last; k += stride) {
    if (!GivesComputedMidnight(memo, k) && ++failures <= 10) ADD_FAILURE() << "lunation " << k;
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(memo.PageCount(), 0u) << "the table holds these lunations";
}

}  // namespace quorvantel::engine::testing
