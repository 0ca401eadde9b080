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

TEST(NumberRoundTrip, SpecialTextsAreNotNumbers) {
  for (const char* text : {" 1.#INF", "-1.#INF", "-1.#IND", " 1.#NAN"}) {
    EXPECT_EQ(NumberFromLine(text).outcome, ReadOutcome::kNotOneNumber) << text;
  }
}

}  // namespace
}  // namespace quorvantel::numbers
