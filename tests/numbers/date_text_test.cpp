#include "numbers/date_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/walk_sample.hpp"

namespace quorvantel::numbers {
namespace {

struct DateTextCase {
  float first, second, third;
  std::string_view pad;
  std::string_view expected;
};

TEST(DateText, PadsOnlyOneCharacterFields) {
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

// DateText writes whole fields of magnitude below 10^7 straight from the
// integer and every other field with the general number text; its text must
// be GeneralDateText's, byte for byte. Each field position is checked on its
// own (the fields do not interact), with both pads.
class FieldPosition {
 public:
  explicit FieldPosition(int position) : position_(position) {}

  // The first few values whose texts differ, with both texts.
  std::vector<std::string> Mismatches(const std::vector<float>& values) const {
    std::vector<std::string> mismatches;
    for (const float value : values) {
      for (const std::string_view pad : {kMiladiPad, kHegiraPad}) {
        const std::string fast = Text(value, pad, DateText);
        const std::string general = Text(value, pad, GeneralDateText);
        if (fast != general && mismatches.size() < 10) {
          mismatches.push_back(std::to_string(value) + " (bits " +
                               std::to_string(std::bit_cast<std::uint32_t>(value)) + ", pad \"" +
                               std::string(pad) + "\"): \"" + fast + "\" against \"" + general +
                               "\"");
        }
      }
    }
    return mismatches;
  }

  // Every whole float of magnitude below 10^7, -0 included.
  void CheckEveryWholeValue() const {
    constexpr std::int32_t kBlock = 1 << 20;
    const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
    std::vector<float> values;
    values.reserve(kBlock);
    std::size_t mismatches = 0;
    for (std::int32_t start = -9'999'999; start <= 9'999'999; start += kBlock) {
      values.clear();
      for (std::int32_t whole = start; whole < start + kBlock && whole <= 9'999'999; ++whole) {
        if (sample.Takes(whole)) values.push_back(static_cast<float>(whole));
      }
      if (start <= 0 && 0 < start + kBlock) values.push_back(-0.0f);
      for (const std::string& mismatch : Mismatches(values)) {
        if (++mismatches <= 10) ADD_FAILURE() << "field " << position_ << ": " << mismatch;
      }
    }
    EXPECT_EQ(mismatches, 0u) << "field " << position_;
  }

 private:
  template <typename Maker>
  std::string Text(float value, std::string_view pad, Maker make) const {
    switch (position_) {
      case 0:
        return make(value, 3, 2024, pad);
      case 1:
        return make(15, value, 2024, pad);
      default:
        return make(5, 9, value, pad);
    }
  }

  int position_;
};

// A sample of the whole values, and the values next to the edges of the
// whole-number path: fractions, -0, ±10^7 and its neighbours, the floats
// where whole numbers lose their last bits, infinities and NaNs.
std::vector<float> SampledFieldValues() {
  std::vector<float> values;
  for (int whole = -100; whole <= 10'000; ++whole) values.push_back(static_cast<float>(whole));
  for (std::int32_t whole = -9'999'999; whole <= 9'999'999; whole += 9'973) {
    values.push_back(static_cast<float>(whole));
  }
  for (const float edge : {1e7f, 9999999.0f, 8388608.0f, 16777216.0f, 1.0f, 0.0f, 1e30f}) {
    float below = edge, above = edge;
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
  EXPECT_EQ(DateText(-1.17549435e-38f, -1.17549435e-38f, -1.17549435e-38f, kMiladiPad),
            "-1.175494E-38/-1.175494E-38/-1.175494E-38");
}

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
  const float firsts[] = {0, -0.0f, 1, 9, 10, 31, 99, 100, 101, -1, 0.5f, 1e7f};
  const float seconds[] = {0, -0.0f, 1, 9, 10, 12, 99, 100, -5, 2.5f};
  const float thirds[] = {0, -0.0f, 1, 999, 1000, 1445, 2024, 9999, 10000, -1000, 1000.5f,
                          std::numeric_limits<float>::infinity()};
  for (const float first : firsts) {
    for (const float second : seconds) {
      for (const float third : thirds) {
        for (const std::string_view pad : {kMiladiPad, kHegiraPad}) {
          char text[kLongestDateText];
          const std::size_t length = PutDateText(text, first, second, third, pad[0]);
          EXPECT_EQ(std::string_view(text, length), DateText(first, second, third, pad))
              << first << "/" << second << "/" << third << " pad \"" << pad << "\"";
        }
      }
    }
  }
}

TEST(DateTextEveryWholeField, First) { FieldPosition(0).CheckEveryWholeValue(); }
TEST(DateTextEveryWholeField, Second) { FieldPosition(1).CheckEveryWholeValue(); }
TEST(DateTextEveryWholeField, Third) { FieldPosition(2).CheckEveryWholeValue(); }

}  // namespace
}  // namespace quorvantel::numbers
