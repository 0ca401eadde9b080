// Every lunation of the table gives the midnight of its computed new moon.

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

using testing::ExpectComputedMidnights;

// Every lunation of the table, in blocks the test runner can run side by side.
constexpr int kLunationsPerBlock = 20000;
constexpr int kLunationBlocks = (table::kLast - table::kFirst) / kLunationsPerBlock + 1;

class EveryTabledLunation : public ::testing::TestWithParam<int> {};

TEST_P(EveryTabledLunation, GivesTheMidnightOfItsNewMoon) {
  const int first = table::kFirst + GetParam() * kLunationsPerBlock;
  const int last = std::min(first + kLunationsPerBlock - 1, table::kLast);
  ExpectComputedMidnights(first, last,
                          static_cast<int>(quorvantel::testing::TheWalkSample().stride));
}

INSTANTIATE_TEST_SUITE_P(LunationBlocks, EveryTabledLunation, ::testing::Range(0, kLunationBlocks));

}  // namespace
}  // namespace quorvantel::engine
