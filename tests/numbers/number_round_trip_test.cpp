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

namespace quorvantel::numbers {
namespace {

// The floats just above the ones nearest to 10^-38 and 10^28 are shown as
// 1E-38 and 1E+28, which read back as the nearest floats, shown 9.999999E-39
// and 9.999999E+27: those powers of ten lie almost halfway between two floats.
// A run over all 2^32 bit patterns found no other float whose text, read
// back, is shown differently.
const std::set<std::uint32_t> kShownDifferentlyAfterReading = {
    0x006CE3EFu, 0x006CE3F0u, 0x006CE3F1u, 0x006CE3F2u,
    0x6E013F3Au, 0x6E013F3Bu, 0x6E013F3Cu, 0x6E013F3Du,
};

TEST(NumberRoundTrip, PowersOfTenNearlyHalfwayBetweenFloats) {
  for (std::uint32_t magnitude : kShownDifferentlyAfterReading) {
    const bool small = magnitude < 0x10000000u;
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      const std::string text = NumberText(std::bit_cast<float>(magnitude | sign));
      EXPECT_EQ(TrimLeft(text), std::string(sign != 0 ? "-" : "") + (small ? "1E-38" : "1E+28"));
      const NumberReading reading = NumberFromLine(text);
      ASSERT_EQ(reading.outcome, ReadOutcome::kNumber) << text;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.value),
                (small ? 0x006CE3EEu : 0x6E013F39u) | sign)
          << text;
      EXPECT_EQ(TrimLeft(NumberText(reading.value)),
                std::string(sign != 0 ? "-" : "") + (small ? "9.999999E-39" : "9.999999E+27"));
    }
  }
}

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

TEST(NumberRoundTrip, SpecialTextsAreNotNumbers) {
  for (const char* text : {" 1.#INF", "-1.#INF", "-1.#IND", " 1.#NAN"}) {
    EXPECT_EQ(NumberFromLine(text).outcome, ReadOutcome::kNotOneNumber) << text;
  }
}

}  // namespace
}  // namespace quorvantel::numbers
