// The date text. Nearly every field is a whole number of at most seven
// digits, whose number text is its plain digits (with "-" for a negative
// value): those are written straight from the integer. Every other value
// (a fraction, 10^7 and beyond in exponent form, infinities and NaNs) is
// written by the general number text.

#include "numbers/date_text.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

#include "numbers/number_text.hpp"

namespace quorvantel::numbers {

namespace {

// Three fields of at most 13 characters each (a negative number's text keeps
// its "-": "-1.175494E-38"; a padded field is one character and its pad)
// and two separators.
constexpr std::size_t kLongestField = 13;
constexpr std::size_t kLongestPad = kLongestField - 1;
constexpr std::size_t kLongestDateText = 3 * kLongestField + 2;

class DateBuffer {
 public:
  void Put(char c) { chars_[length_++] = c; }
  void Put(std::string_view text) {
    for (const char c : text) Put(c);
  }
  std::string Text() const { return std::string(chars_.data(), length_); }

  // The field with `pad` in front when it is one character long.
  void PutField(float value, std::string_view pad) {
    const std::size_t start = length_;
    PutNumber(value);
    if (length_ - start == 1) {
      const char only = chars_[start];
      length_ = start;
      Put(pad);
      Put(only);
    }
  }

  // The number text of `value` without its leading blank.
  void PutNumber(float value) {
    // Whole values of magnitude below 10^7 are exact in an int32 and back
    // (10^7 < 2^24), and their number text is their plain digits; NaN fails
    // both comparisons. -0 becomes 0, whose text "0" is that of -0 too.
    if (value > -1e7f && value < 1e7f) {
      const auto whole = static_cast<std::int32_t>(value);
      if (static_cast<float>(whole) == value) {
        PutWhole(whole);
        return;
      }
    }
    Put(TrimLeft(NumberText(value)));
  }

 private:
  void PutWhole(std::int32_t whole) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(whole < 0 ? -whole : whole);
    if (whole < 0) Put('-');
    std::array<char, 7> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Put(digits[--count]);
  }

  std::array<char, kLongestDateText> chars_{};
  std::size_t length_ = 0;
};

std::string GeneralField(float value, std::string_view pad) {
  std::string text = TrimLeft(NumberText(value));
  if (text.size() == 1) text.insert(0, pad);
  return text;
}

}  // namespace

std::string DateText(float first, float second, float third, std::string_view pad) {
  if (pad.size() > kLongestPad) return GeneralDateText(first, second, third, pad);
  DateBuffer text;
  text.PutField(first, pad);
  text.Put('/');
  text.PutField(second, "0");
  text.Put('/');
  text.PutNumber(third);
  return text.Text();
}

std::string GeneralDateText(float first, float second, float third, std::string_view pad) {
  std::string text = GeneralField(first, pad);
  text += '/';
  text += GeneralField(second, "0");
  text += '/';
  text += TrimLeft(NumberText(third));
  return text;
}

}  // namespace quorvantel::numbers
