// The displayed text of a Real. The digits come from the float's exact value
// (every float is m × 2^e with a 24-bit m, so its decimal value is finite):
// the first 17 significant digits are produced exactly by integer arithmetic,
// rounded to 16 with a half going up, then to 7 by the 8th digit alone. The
// two steps matter: printf-style conversion rounds once and ties to even,
// which differs near the boundaries. Everything is done in fixed-size
// integers and a stack buffer; the result fits std::string's inline storage.

#include "numbers/number_text.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/number_digits.hpp"

namespace quorvantel::numbers {
namespace {

constexpr int kMostDigitsAfterPoint = 7;
constexpr int kMostDigitsBeforePoint = 7;
constexpr int kLongestText = 13;

// The digits of a DisplayDigits as characters, most significant first.
struct DigitChars {
  std::array<char, 7> chars{};
  int count = 0;

  explicit DigitChars(const DisplayDigits& d) : count(d.count) {
    std::uint32_t rest = d.digits;
    for (int i = count - 1; i >= 0; --i) {
      chars[static_cast<std::size_t>(i)] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
  }
};

// Builds the text in place; 16 bytes leave room beyond the longest text.
class TextBuffer {
 public:
  void Put(char c) { chars_[static_cast<std::size_t>(length_++)] = c; }
  void PutZeros(int count) {
    for (int i = 0; i < count; ++i) Put('0');
  }
  // Digits [from, to), counted from the most significant.
  void PutDigits(const DigitChars& digits, int from, int to) {
    for (int i = from; i < to; ++i) Put(digits.chars[static_cast<std::size_t>(i)]);
  }
  std::string Text() const { return std::string(chars_.data(), static_cast<std::size_t>(length_)); }

 private:
  std::array<char, 16> chars_{};
  int length_ = 0;
};

static_assert(kLongestText < 16);

void PutPlain(TextBuffer& text, const DisplayDigits& d) {
  const DigitChars digits(d);
  const int before_point = d.exponent + d.count;
  if (before_point <= 0) {
    text.Put('.');
    text.PutZeros(-before_point);
    text.PutDigits(digits, 0, d.count);
  } else if (before_point >= d.count) {
    text.PutDigits(digits, 0, d.count);
    text.PutZeros(before_point - d.count);
  } else {
    text.PutDigits(digits, 0, before_point);
    text.Put('.');
    text.PutDigits(digits, before_point, d.count);
  }
}

void PutExponential(TextBuffer& text, const DisplayDigits& d) {
  const DigitChars digits(d);
  text.PutDigits(digits, 0, 1);
  if (d.count > 1) {
    text.Put('.');
    text.PutDigits(digits, 1, d.count);
  }
  text.Put('E');
  const int power = d.exponent + d.count - 1;
  text.Put(power < 0 ? '-' : '+');
  const int magnitude = power < 0 ? -power : power;
  if (magnitude >= 100) text.Put(static_cast<char>('0' + magnitude / 100));
  text.Put(static_cast<char>('0' + magnitude / 10 % 10));
  text.Put(static_cast<char>('0' + magnitude % 10));
}

// Infinities and NaNs are written as five "digits" with a point after the
// first, as the floating-point unit's own texts.
void PutSpecial(TextBuffer& text, std::uint32_t bits) {
  constexpr std::uint32_t kFractionMask = 0x007FFFFFu;
  constexpr std::uint32_t kDefaultNan = 0xFFC00000u;
  const char* name = "#NAN";
  if ((bits & kFractionMask) == 0) {
    name = "#INF";
  } else if (bits == kDefaultNan) {
    name = "#IND";
  }
  text.Put('1');
  text.Put('.');
  for (const char* c = name; *c != '\0'; ++c) text.Put(*c);
}

}  // namespace

std::string NumberText(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t magnitude_bits = bits & 0x7FFFFFFFu;
  TextBuffer text;
  if (magnitude_bits == 0) {
    text.Put(' ');
    text.Put('0');
    return text.Text();
  }
  text.Put((bits >> 31) != 0 ? '-' : ' ');
  if ((magnitude_bits >> 23) == 0xFFu) {
    PutSpecial(text, bits);
    return text.Text();
  }

  const DisplayDigits digits = DisplayDigitsOf(magnitude_bits);
  const int before_point = digits.exponent + digits.count;
  const bool exponential = digits.exponent < -kMostDigitsAfterPoint ||
                           digits.exponent > kMostDigitsBeforePoint ||
                           before_point > kMostDigitsBeforePoint;
  if (exponential) {
    PutExponential(text, digits);
  } else {
    PutPlain(text, digits);
  }
  return text.Text();
}

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

}  // namespace quorvantel::numbers
