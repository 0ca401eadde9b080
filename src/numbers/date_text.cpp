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
static_assert(kLongestDateText == 3 * kLongestField + 2);

// "00" to "99", two characters each.
constexpr std::array<char, 200> kTwoDigits = [] {
  std::array<char, 200> digits{};
  for (std::size_t value = 0; value < 100; ++value) {
    digits[2 * value] = static_cast<char>('0' + value / 10);
    digits[2 * value + 1] = static_cast<char>('0' + value % 10);
  }
  return digits;
}();

// The writers below put their text at `out` and return its end; they keep
// the place in a local pointer, so that writing a character need not be
// taken for a change to anything else.

char* Put(char* out, std::string_view text) {
  for (const char c : text) *out++ = c;
  return out;
}

// The digits of a magnitude below 10^7 (with "-" for a negative value).
char* PutWhole(char* out, std::int32_t whole) {
  if (whole < 0) *out++ = '-';
  std::uint32_t magnitude = whole < 0 ? 0u - static_cast<std::uint32_t>(whole)
                                      : static_cast<std::uint32_t>(whole);
  std::size_t count = 1;
  for (std::uint32_t bound = 10; count < 7 && magnitude >= bound; bound *= 10) ++count;
  char* const end = out + count;
  char* at = end;
  while (magnitude >= 100) {
    const std::uint32_t pair = magnitude % 100;
    magnitude /= 100;
    at -= 2;
    at[0] = kTwoDigits[2 * pair];
    at[1] = kTwoDigits[2 * pair + 1];
  }
  if (magnitude >= 10) {
    at -= 2;
    at[0] = kTwoDigits[2 * magnitude];
    at[1] = kTwoDigits[2 * magnitude + 1];
  } else {
    *--at = static_cast<char>('0' + magnitude);
  }
  return end;
}

// The number text of `value` without its leading blank.
char* PutNumber(char* out, float value) {
  // Whole values of magnitude below 10^7 are exact in an int32 and back
  // (10^7 < 2^24), and their number text is their plain digits; NaN fails
  // both comparisons. -0 becomes 0, whose text "0" is that of -0 too.
  if (value > -1e7f && value < 1e7f) {
    const auto whole = static_cast<std::int32_t>(value);
    if (static_cast<float>(whole) == value) return PutWhole(out, whole);
  }
  return Put(out, TrimLeft(NumberText(value)));
}

// The field with `pad` in front when it is one character long.
char* PutField(char* out, float value, std::string_view pad) {
  char* const end = PutNumber(out, value);
  if (end - out != 1) return end;
  const char only = *out;
  out = Put(out, pad);
  *out++ = only;
  return out;
}

// A whole value from 0 to below - 1 (below at most 10^7), or -0.
bool IsWholeBelow(float value, int below) {
  return value >= 0 && value < static_cast<float>(below) &&
         static_cast<float>(static_cast<std::int32_t>(value)) == value;
}

char* PutDate(char* out, float first, float second, float third, std::string_view pad) {
  // Nearly every date has two fields below 100 and a third of four digits,
  // and a pad of one character. The first two texts are then two
  // characters each (a one-digit value after its pad) and the third four
  // digits: written in place, with no branch on their lengths. -0 is 0
  // here as in PutNumber. (Marked expected: GCC otherwise lays this path out
  // as a cold one, with divisions for the digits; [[likely]] did not change
  // that.)
  const bool common = pad.size() == 1 && IsWholeBelow(first, 100) && IsWholeBelow(second, 100) &&
                      third >= 1000 && IsWholeBelow(third, 10000);
  if (__builtin_expect(common, 1)) {
    const auto digit = [](std::uint32_t value) { return static_cast<char>('0' + value); };
    const auto day = static_cast<std::uint32_t>(first);
    const auto month = static_cast<std::uint32_t>(second);
    const auto year = static_cast<std::uint32_t>(third);
    const std::uint32_t century = year / 100;
    const std::uint32_t in_century = year % 100;
    out[0] = day < 10 ? pad[0] : digit(day / 10);
    out[1] = digit(day % 10);
    out[2] = '/';
    out[3] = digit(month / 10);
    out[4] = digit(month % 10);
    out[5] = '/';
    out[6] = digit(century / 10);
    out[7] = digit(century % 10);
    out[8] = digit(in_century / 10);
    out[9] = digit(in_century % 10);
    return out + 10;
  }
  out = PutField(out, first, pad);
  *out++ = '/';
  out = PutField(out, second, "0");
  *out++ = '/';
  return PutNumber(out, third);
}

std::string GeneralField(float value, std::string_view pad) {
  std::string text = TrimLeft(NumberText(value));
  if (text.size() == 1) text.insert(0, pad);
  return text;
}

}  // namespace

std::string DateText(float first, float second, float third, std::string_view pad) {
  if (pad.size() > kLongestPad) return GeneralDateText(first, second, third, pad);
  std::array<char, kLongestDateText> chars;
  char* const end = PutDate(chars.data(), first, second, third, pad);
  return std::string(chars.data(), end);
}

std::size_t PutDateText(char* out, float first, float second, float third, char pad) {
  return static_cast<std::size_t>(PutDate(out, first, second, third, std::string_view(&pad, 1)) -
                                  out);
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
