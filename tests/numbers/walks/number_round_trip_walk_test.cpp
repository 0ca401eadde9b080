// Every shown float reads back and is shown the same, and random seven-digit
// entries come back to their float.

// NumberText and NumberFromLine together: every text the program shows for
// a finite value reads back as a number that is shown the same way (with a
// handful of exceptions the rules themselves produce), and a value typed with
// at most 7 significant digits is shown in a form that reads back to the same
// float.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"

#include "numbers/shown_differently.hpp"

namespace quorvantel::numbers {
namespace {

using testing::kShownDifferentlyAfterReading;

TEST(NumberRoundTrip, EveryShownFiniteValueReadsBackAndIsShownTheSame) {
  std::vector<std::uint32_t> patterns(kShownDifferentlyAfterReading.begin(),
                                      kShownDifferentlyAfterReading.end());
  std::mt19937 random(11);
  for (int i = 0; i < 200000; ++i) patterns.push_back(static_cast<std::uint32_t>(random()));
  int failures = 0;
  for (std::uint32_t bits : patterns) {
    if (((bits >> 23) & 0xFFu) == 0xFFu) continue;
    const std::string text = NumberText(std::bit_cast<float>(bits));
    const NumberReading reading = NumberFromLine(text);
    const bool exception = kShownDifferentlyAfterReading.contains(bits & 0x7FFFFFFFu);
    const bool same =
        reading.outcome == ReadOutcome::kNumber && (NumberText(reading.value) == text) != exception;
    if (!same && ++failures <= 10)
      ADD_FAILURE() << std::hex << bits << " shown as \"" << text << "\"";
  }
  EXPECT_EQ(failures, 0);
}

TEST(NumberRoundTrip, SevenDigitEntriesComeBackToTheSameFloat) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> digits(1, 9999999);
  std::uniform_int_distribution<int> power(-51, 31);
  int failures = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::string typed = std::to_string(digits(random)) + "E" + std::to_string(power(random));
    const NumberReading entry = NumberFromLine(typed);
    ASSERT_EQ(entry.outcome, ReadOutcome::kNumber) << typed;
    const std::string text = NumberText(entry.value);
    const NumberReading again = NumberFromLine(text);
    const bool same =
        again.outcome == ReadOutcome::kNumber &&
        std::bit_cast<std::uint32_t>(again.value) == std::bit_cast<std::uint32_t>(entry.value);
    if (!same && ++failures <= 10) ADD_FAILURE() << typed << " shown as \"" << text << "\"";
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace quorvantel::numbers
