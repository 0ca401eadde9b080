/*
 * Checks the text of a date made of three float fields, first against literal strings and then
 * against GeneralDateText, which serves as the reference for DateText. FieldPosition puts each
 * sampled value into one field while the other two stay fixed. PutDateText, which writes into a
 * caller's buffer, is in turn held to DateText, so an error in DateText should be looked for first
 * when several tests fail.
 */
#include "numbers/date_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbers/date_text_fields.hpp"

namespace quorvantel::numbers {
namespace {

using testing::FieldPosition;

// The three fields in the order they are written, the pad for the first field, and the whole text
// expected.
struct DateTextCase {
  float first, second, third;
  std::string_view pad;
  std::string_view expected;
};

TEST(DateText, PadsOnlyOneCharacterFields) {
  // What counts is the length of a field's text, not its value: -3 and .5 have two characters and
  // get no pad, while -0 is written 0 and does. The pad argument affects the first field only; the
  // second is padded with 0 under both pads, and the third is never padded.
  const DateTextCase cases[] = {
      {5, 3, 2024, kMiladiPad, " 5/03/2024"},
      {15, 11, 2024, kMiladiPad, "15/11/2024"},
      {25, 8, 1445, kHegiraPad, "25/08/1445"},
      {5, 9, 1445, kHegiraPad, "05/09/1445"},
      {-3, 1.5f, 7, kMiladiPad, "-3/1.5/7"},
      {1, 1, 1e30f, kMiladiPad, " 1/01/1E+30"},
      {0.5f, 10, -1, kHegiraPad, ".5/10/-1"},
      {-0.0f, -0.0f, -0.0f, kMiladiPad, " 0/00/0"},
      {9999999, -9999999, 9999999, kHegiraPad, "9999999/-9999999/9999999"},
      {1e7f, -1e7f, 1e7f, kMiladiPad, "1E+07/-1E+07/1E+07"},
      {8388607.5f, 3, 2024, kMiladiPad, "8388608/03/2024"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateText(c.first, c.second, c.third, c.pad), c.expected)
        << c.first << "/" << c.second << "/" << c.third;
  }
}

// A sample of the whole values, and the values next to the edges of the
// whole-number path: fractions, -0, ±10^7 and its neighbours, the floats
// where whole numbers lose their last bits, infinities and NaNs.
std::vector<float> SampledFieldValues() {
  std::vector<float> values;
  for (int whole = -100; whole <= 10'000; ++whole) values.push_back(static_cast<float>(whole));
  // Every whole number in this span is below 2^24 in magnitude, so the cast to float is exact.
  for (std::int32_t whole = -9'999'999; whole <= 9'999'999; whole += 9'973) {
    values.push_back(static_cast<float>(whole));
  }
  for (const float edge : {1e7f, 9999999.0f, 8388608.0f, 16777216.0f, 1.0f, 0.0f, 1e30f}) {
    float below = edge, above = edge;
    // Four floats on each side, in both signs. Around 1e7 floats are 1 apart, which gives 9999996
    // to 10000004; just below 8388608 they are 0.5 apart, so 8388607.5 is among them.
    for (int step = 0; step < 4; ++step) {
      below = std::nextafter(below, -std::numeric_limits<float>::infinity());
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
      values.insert(values.end(), {edge, -edge, below, -below, above, -above});
    }
  }
  for (const float odd : {0.5f, 1.5f, 2.25f, 31.999998f, 1e-30f, 1e-45f, 1.17549435e-38f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), -0.0f}) {
    values.push_back(odd);
    values.push_back(-odd);
  }
  return values;
}

TEST(DateTextWholeFields, SampledValuesGiveTheGeneralText) {
  const std::vector<float> values = SampledFieldValues();
  // The positions 0, 1 and 2 are the first, second and third field.
  for (int position = 0; position < 3; ++position) {
    for (const std::string& mismatch : FieldPosition(position).Mismatches(values)) {
      ADD_FAILURE() << "field " << position << ": " << mismatch;
    }
  }
}

TEST(DateTextWholeFields, TheLongestFieldsGiveTheGeneralText) {
  // 13 characters a field: the sign of a negative value stays.
  for (const float value : {-1.17549435e-38f, -std::numeric_limits<float>::max(), -1.4e-45f,
                            -1.234567e-10f, -9999999.0f}) {
    for (const std::string_view pad : {kMiladiPad, kHegiraPad}) {
      EXPECT_EQ(DateText(value, value, value, pad), GeneralDateText(value, value, value, pad))
          << value;
    }
  }
  // Three fields of 13 characters and two slashes make 41 characters. The literal also guards
  // against both functions dropping the sign alike.
  EXPECT_EQ(DateText(-1.17549435e-38f, -1.17549435e-38f, -1.17549435e-38f, kMiladiPad),
            "-1.175494E-38/-1.175494E-38/-1.175494E-38");
}

// The pad may be longer than one character, and then all of it goes before the field: 20 stars and
// 5/03/2024 make 29 characters.
TEST(DateTextWholeFields, ALongPadGivesTheGeneralText) {
  const std::string pad(20, '*');
  for (const float value : {5.0f, 12.0f, 0.5f, -3.0f}) {
    EXPECT_EQ(DateText(value, value, value, pad), GeneralDateText(value, value, value, pad))
        << value;
  }
  EXPECT_EQ(DateText(5, 3, 2024, pad), pad + "5/03/2024");
}

// PutDateText writes DateText's text, with both pads, on both sides of the
// sizes of the fields that have a path of their own (two fields below 100
// and a four-digit third) and on values that leave it.
TEST(DateTextWholeFields, PutDateTextWritesDateTextsText) {
  // The lists are crossed in full, 12 by 10 by 12 values with two pads, because a path chosen by
  // all three fields together cannot be checked one field at a time.
  const float firsts[] = {0, -0.0f, 1, 9, 10, 31, 99, 100, 101, -1, 0.5f, 1e7f};
  const float seconds[] = {0, -0.0f, 1, 9, 10, 12, 99, 100, -5, 2.5f};
  const float thirds[] = {0, -0.0f, 1, 999, 1000, 1445, 2024, 9999, 10000, -1000, 1000.5f,
                          std::numeric_limits<float>::infinity()};
  for (const float first : firsts) {
    for (const float second : seconds) {
      for (const float third : thirds) {
        for (const std::string_view pad : {kMiladiPad, kHegiraPad}) {
          char text[kLongestDateText];
          // Only the pad's first character is passed, so a pad used here must have exactly one for
          // the two texts to agree. The buffer is not initialised, and the returned length alone
          // says how much of it may be read.
          const std::size_t length = PutDateText(text, first, second, third, pad[0]);
          EXPECT_EQ(std::string_view(text, length), DateText(first, second, third, pad))
              << first << "/" << second << "/" << third << " pad \"" << pad << "\"";
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvantel::numbers
