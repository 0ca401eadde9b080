#pragma once
// DateText's whole fields held to GeneralDateText, one field position at a time.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "numbers/date_text.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::numbers::testing {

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

}  // namespace quorvantel::numbers::testing
