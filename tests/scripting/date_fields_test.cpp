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

namespace quorvantel::scripting {
namespace {

using ::quorvantel::testing::SameBits;

// ReadDateFields and the grammar's reading give the same answer, to the bit
// of every value and the word of the reason; empty when they do.
std::string Difference(std::string_view text) {
  const DateFieldsReading fast = ReadDateFields(text);
  const DateFieldsReading general = ReadDateFieldsByGrammar(text);
  if (fast.ok != general.ok || fast.reason != general.reason) {
    return "\"" + std::string(text) + "\": ok " + std::to_string(fast.ok) + " \"" +
           std::string(fast.reason) + "\" against ok " + std::to_string(general.ok) + " \"" +
           std::string(general.reason) + "\"";
  }
  if (fast.ok && !SameBits(fast.date, general.date)) {
    return "\"" + std::string(text) + "\": the values differ";
  }
  return {};
}

struct PlainCase {
  std::string_view text;
  bool plain;  // read without the grammar
};

// Which lines the plain reading takes, and that every line, taken or not,
// reads as the grammar reads it.
TEST(DateFields, PlainLinesReadAsTheGrammarReadsThem) {
  const PlainCase cases[] = {
      {"15/3/2024", true},
      {"1/1/1", true},
      {"0/0/0", true},
      {"01/02/0300", true},
      {"000000009/000000012/000002024", true},
      {"999999999/999999999/999999999", true},
      {"123456789/16777217/2024", true},  // 2^24 + 1 rounds to 2^24, as the grammar rounds it
      {"0000000001/1/2000", false},       // ten digits: the grammar's
      {"1234567890/1/2000", false},
      {"15/3/2024 ", false},
      {" 15/3/2024", false},
      {"15 /3/2024", false},
      {"15/3/20 24", false},
      {"15/3/2024\t", false},
      {"15/3/2024\r", false},
      {"+15/3/2024", false},
      {"-15/3/2024", false},
      {"15./3/2024", false},
      {"1.5/3/2024", false},
      {"15/3/2024!", false},
      {"15/3/2024#", false},
      {"15%/3/2024", false},
      {"15&/3/2024", false},
      {"&H1F/3/2024", false},
      {"15/3/2E3", false},
      {"15/3/2D3", false},
      {"//", false},
      {"15//2024", false},
      {"15/3/", false},
      {"/3/2024", false},
      {"15/3", false},
      {"15", false},
      {"", false},
      {"15/3/2024/1", false},
      {"15/3/2024/", false},
      {"15\\3\\2024", false},
      {"today", false},
      {"99999999999999999999/1/1", false},
      {"1e39/1/1", false},
  };
  for (const PlainCase& c : cases) {
    engine::DateTriple date{};
    EXPECT_EQ(ReadPlainDateFields(c.text, date), c.plain) << "\"" << c.text << "\"";
    EXPECT_EQ(Difference(c.text), "");
  }
}

// Lines of digits, "/" and the other characters of the grammar, in random
// mixtures and lengths: the same answers as the grammar.
TEST(DateFields, RandomLinesReadAsTheGrammarReadsThem) {
  constexpr std::string_view kAlphabet = "0123456789////// .+-EeDd&Hh%!#";
  std::mt19937 random(20240315);
  std::uniform_int_distribution<std::size_t> length(0, 16);
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::uniform_int_distribution<int> digits_only(0, 1);
  int shown = 0;
  for (int line = 0; line < 50'000; ++line) {
    std::string text;
    const std::size_t size = length(random);
    // Half the lines of digits and slashes alone, the shape most dates have.
    const std::size_t alphabet = digits_only(random) == 0 ? 16 : kAlphabet.size();
    for (std::size_t at = 0; at < size; ++at) text += kAlphabet[pick(random) % alphabet];
    const std::string difference = Difference(text);
    if (!difference.empty() && ++shown <= 10) ADD_FAILURE() << difference;
  }
  EXPECT_EQ(shown, 0);
}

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
