// Every plain field value and every short day and month read as the grammar
// reads them.

#include "scripting/date_fields.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

#include "scripting/date_fields_checks.hpp"

namespace quorvantel::scripting {
namespace {

using testing::Difference;

// Every value a plain field takes below 10^7, in each position, with and
// without leading zeros, and a sample of the eight- and nine-digit ones up to
// the largest: the same floats as the grammar.
TEST(PlainDateFieldsWalk, EveryFieldValueReadsAsTheGrammarReadsIt) {
  int shown = 0;
  const auto check = [&](const std::string& text) {
    const std::string difference = Difference(text);
    if (!difference.empty() && ++shown <= 10) ADD_FAILURE() << difference;
  };
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  for (std::uint64_t value = sample.First(0); value < 10'000'000; value += sample.stride) {
    const std::string digits = std::to_string(value);
    check(digits + "/" + digits + "/" + digits);
    if (value % 7 == 0) check("00" + digits + "/1/0" + digits);
  }
  for (std::uint64_t value = 10'000'000; value <= 999'999'999; value += 997) {
    const std::string digits = std::to_string(value);
    check(digits + "/" + digits + "/" + digits);
  }
  check("999999999/999999999/999999999");
  EXPECT_EQ(shown, 0);
}

// The lines most dates are written as, a day and a month of one or two
// digits (a leading zero too) and a year of four: every day and month with
// a sample of the years, and every year with a few days and months.
TEST(PlainDateFieldsWalk, EveryShortDayAndMonthReadsAsTheGrammarReadsIt) {
  std::vector<std::string> shorts;
  for (int value = 0; value < 100; ++value) shorts.push_back(std::to_string(value));
  for (int value = 0; value < 10; ++value) shorts.push_back("0" + std::to_string(value));
  const auto year_text = [](int year) {
    std::string digits = std::to_string(year);
    return std::string(4 - digits.size(), '0') + digits;
  };
  int shown = 0;
  const auto check = [&](const std::string& text) {
    const std::string difference = Difference(text);
    if (!difference.empty() && ++shown <= 10) ADD_FAILURE() << difference;
  };
  for (const std::string& day : shorts) {
    for (const std::string& month : shorts) {
      for (int year = 0; year <= 9999; year += 37) check(day + "/" + month + "/" + year_text(year));
    }
  }
  for (int year = 0; year <= 9999; ++year) {
    for (const std::string day : {"1", "09", "31", "99"}) {
      for (const std::string month : {"0", "12", "07"}) check(day + "/" + month + "/" + year_text(year));
    }
  }
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace quorvantel::scripting
