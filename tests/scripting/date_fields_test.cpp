#include "scripting/date_fields.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/same_bits.hpp"

#include "scripting/date_fields_checks.hpp"

namespace quorvantel::scripting {
namespace {

using testing::Difference;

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

}  // namespace
}  // namespace quorvantel::scripting
