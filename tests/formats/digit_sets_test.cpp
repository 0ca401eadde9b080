// The table of digit sets and the writing of texts in their digits.

#include "formats/digit_sets.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/utf8_text.hpp"

namespace quorvantel::formats {
namespace {

// Each listed name must lead back to the set that carries it. The digits are collected afresh for
// each set, so a character may occur in two sets but not twice in one.
TEST(DigitSets, EveryDigitMapsToOneCharacterOfItsOwn) {
  std::set<std::string_view> seen;
  for (const std::string_view name : DigitSetNames()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(seen.insert(name).second) << "named twice";
    const DigitSet* set = FindDigitSet(name);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, name);
    std::set<std::string_view> digits;
    for (const std::string_view digit : set->digits) {
      // The sequence length must equal the whole entry, so no bytes may follow the character; the
      // call also fills the code that DisturbsTheLine reads below.
      char32_t code = 0;
      // One well-formed character, one column, each digit another.
      EXPECT_EQ(Utf8SequenceAt(digit, code), digit.size()) << digit;
      EXPECT_EQ(CharacterCount(digit), 1u) << digit;
      EXPECT_FALSE(DisturbsTheLine(code)) << digit;
      EXPECT_TRUE(digits.insert(digit).second) << digit;
    }
  }
  EXPECT_EQ(DefaultDigitSet().name, "ascii");
  EXPECT_EQ(DigitSetNames().front(), "ascii");
  // An unknown name gives null and not the default set, so callers must test the pointer.
  EXPECT_EQ(FindDigitSet("eastern"), nullptr);
  EXPECT_EQ(FindDigitSet(""), nullptr);
}

TEST(DigitSets, ArabicIndicDigitsAreU0660ToU0669) {
  const DigitSet* set = FindDigitSet("arabic-indic");
  ASSERT_NE(set, nullptr);
  for (int digit = 0; digit <= 9; ++digit) {
    char32_t code = 0;
    const std::string_view written = set->digits[static_cast<std::size_t>(digit)];
    ASSERT_EQ(Utf8SequenceAt(written, code), 2u) << digit;
    // The digit is the offset from U+0660: 5 must give U+0665, written in two bytes, where the
    // default set has the single byte "5".
    EXPECT_EQ(code, static_cast<char32_t>(0x0660 + digit)) << digit;
    EXPECT_EQ(DefaultDigitSet().digits[static_cast<std::size_t>(digit)],
              std::string(1, static_cast<char>('0' + digit)));
  }
}

TEST(DigitSets, OnlyTheDigitsOfATextAreWrittenAgain) {
  const DigitSet& arabic = *FindDigitSet("arabic-indic");
  // Signs, points, tabs, the E of an exponent and letters of more than one byte must pass
  // unchanged. Ten ASCII digits become twenty bytes, so the result can be longer than the text.
  const struct {
    std::string_view text;
    std::string_view written;
  } cases[] = {
      {" 5/03/2024\tTUESDAY\t25/08/1445\n", " ٥/٠٣/٢٠٢٤\tTUESDAY\t٢٥/٠٨/١٤٤٥\n"},
      {"0123456789", "٠١٢٣٤٥٦٧٨٩"},
      {"1.5/01/-44 1E+07", "١.٥/٠١/-٤٤ ١E+٠٧"},
      {"رمضان 1445", "رمضان ١٤٤٥"},
      {"", ""},
      {"no digits", "no digits"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(InDigits(entry.text, arabic), entry.written) << entry.text;
    // The default set writes each ASCII digit as itself, so the text comes back unchanged.
    EXPECT_EQ(InDigits(entry.text, DefaultDigitSet()), entry.text);
    std::string out = "kept ";
    // Appending must leave what the string already holds, here "kept ", and add the same text that
    // InDigits returns.
    AppendInDigits(out, entry.text, arabic);
    EXPECT_EQ(out, "kept " + std::string(entry.written));
  }
}

}  // namespace
}  // namespace quorvantel::formats
