/*
 * Holds IsFormatCharacter to a list of code points with known answers, and the table
 * kFormatCharacters to the shape its look-up relies on. The first test walks kCodeCases, where a
 * run such as U+200B to U+200F stands between the code points just outside it, U+200A and U+2010,
 * so that a range one too short or too long shows. The second test needs no known answers, as it
 * compares each range with the one before it. The tests share only constant tables and can run in
 * any order.
 */
#include "formats/format_characters.hpp"

#include <gtest/gtest.h>

#include "formats/utf8_text.hpp"

namespace quorvantel::formats {
namespace {

// One code point and the answer expected for it. To cover a new range, add its two ends and the
// code points on either side, since an error in a bound shows only there.
struct CodeCase {
  char32_t code;
  bool format;  // of category Cf in Unicode 15.0
  // Used only in failure messages. It need not be unique: several entries are just "unassigned".
  const char* name;
};

// The characters named, and their neighbours that are not format characters,
// from the Unicode character database.
constexpr CodeCase kCodeCases[] = {
    {0x0041, false, "LATIN CAPITAL LETTER A"},
    {0x00A0, false, "NO-BREAK SPACE (a visible space)"},
    {0x00AC, false, "NOT SIGN"},
    {0x00AD, true, "SOFT HYPHEN"},
    {0x00AE, false, "REGISTERED SIGN"},
    {0x034F, false, "COMBINING GRAPHEME JOINER (a mark)"},
    {0x0600, true, "ARABIC NUMBER SIGN"},
    {0x0605, true, "ARABIC NUMBER MARK ABOVE"},
    {0x0606, false, "ARABIC-INDIC CUBE ROOT"},
    {0x061B, false, "ARABIC SEMICOLON"},
    {0x061C, true, "ARABIC LETTER MARK"},
    {0x0627, false, "ARABIC LETTER ALEF"},
    {0x06DD, true, "ARABIC END OF AYAH"},
    {0x070F, true, "SYRIAC ABBREVIATION MARK"},
    {0x0890, true, "ARABIC POUND MARK ABOVE"},
    {0x0891, true, "ARABIC PIASTRE MARK ABOVE"},
    {0x08E2, true, "ARABIC DISPUTED END OF AYAH"},
    {0x180E, true, "MONGOLIAN VOWEL SEPARATOR"},
    {0x180F, false, "MONGOLIAN FREE VARIATION SELECTOR FOUR (a mark)"},
    {0x200A, false, "HAIR SPACE"},
    {0x200B, true, "ZERO WIDTH SPACE"},
    {0x200C, true, "ZERO WIDTH NON-JOINER"},
    {0x200D, true, "ZERO WIDTH JOINER"},
    {0x200E, true, "LEFT-TO-RIGHT MARK"},
    {0x200F, true, "RIGHT-TO-LEFT MARK"},
    {0x2010, false, "HYPHEN"},
    {0x2028, false, "LINE SEPARATOR (a separator, not a format character)"},
    {0x202A, true, "LEFT-TO-RIGHT EMBEDDING"},
    {0x202E, true, "RIGHT-TO-LEFT OVERRIDE"},
    {0x202F, false, "NARROW NO-BREAK SPACE"},
    {0x205F, false, "MEDIUM MATHEMATICAL SPACE"},
    {0x2060, true, "WORD JOINER"},
    {0x2064, true, "INVISIBLE PLUS"},
    {0x2065, false, "unassigned"},
    {0x2066, true, "LEFT-TO-RIGHT ISOLATE"},
    {0x2069, true, "POP DIRECTIONAL ISOLATE"},
    {0x206A, true, "INHIBIT SYMMETRIC SWAPPING"},
    {0x206F, true, "NOMINAL DIGIT SHAPES"},
    {0x2070, false, "SUPERSCRIPT ZERO"},
    {0xFEFE, false, "unassigned"},
    {0xFEFF, true, "ZERO WIDTH NO-BREAK SPACE (byte-order mark)"},
    {0xFFF9, true, "INTERLINEAR ANNOTATION ANCHOR"},
    {0xFFFB, true, "INTERLINEAR ANNOTATION TERMINATOR"},
    {0xFFFC, false, "OBJECT REPLACEMENT CHARACTER"},
    {0x110BD, true, "KAITHI NUMBER SIGN"},
    {0x110CD, true, "KAITHI NUMBER SIGN ABOVE"},
    {0x13430, true, "EGYPTIAN HIEROGLYPH VERTICAL JOINER"},
    {0x1343F, true, "EGYPTIAN HIEROGLYPH END WALLED ENCLOSURE"},
    {0x13440, false, "EGYPTIAN HIEROGLYPH MIRROR HORIZONTALLY (a mark)"},
    {0x1BCA0, true, "SHORTHAND FORMAT LETTER OVERLAP"},
    {0x1BCA3, true, "SHORTHAND FORMAT UP STEP"},
    {0x1BCA4, false, "unassigned"},
    {0x1D173, true, "MUSICAL SYMBOL BEGIN BEAM"},
    {0x1D17A, true, "MUSICAL SYMBOL END PHRASE"},
    {0x1D17B, false, "MUSICAL COMBINING ACCENT (a mark)"},
    {0x1F319, false, "CRESCENT MOON"},
    {0xE0000, false, "unassigned"},
    {0xE0001, true, "LANGUAGE TAG"},
    {0xE0002, false, "unassigned"},
    {0xE0020, true, "TAG SPACE"},
    {0xE0041, true, "TAG LATIN CAPITAL LETTER A"},
    {0xE007F, true, "CANCEL TAG"},
    {0xE0100, false, "VARIATION SELECTOR-17 (a mark)"},
    {0x10FFFF, false, "the last code point"},
};

TEST(FormatCharacters, TableOfCodePoints) {
  for (const CodeCase& c : kCodeCases) {
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every wrong code point.
    EXPECT_EQ(IsFormatCharacter(c.code), c.format) << c.name;
    // Every one of them is escaped where input is shown.
    if (c.format) {
      // The check runs one way only: nothing is asked of DisturbsTheLine for a code point outside
      // the category.
      EXPECT_TRUE(DisturbsTheLine(c.code)) << c.name;
    }
  }
}

// The look-up stops at the first range beyond the code point, which takes
// ranges in ascending order, apart from each other.
TEST(FormatCharacters, RangesAscendApart) {
  for (std::size_t i = 0; i < kFormatCharacters.size(); ++i) {
    // Equality is allowed because a range may hold a single code point, as U+00AD must, with
    // neighbours on both sides that are not format characters.
    EXPECT_LE(kFormatCharacters[i].first, kFormatCharacters[i].last) << i;
    if (i > 0) {
      // Touching ranges fail as well as overlapping ones, so they have to be merged into one.
      // After a range that ends at 0x0605 the next may start at 0x0607 at the earliest. The first
      // range has no predecessor, and i - 1 would wrap around there.
      EXPECT_GT(kFormatCharacters[i].first, kFormatCharacters[i - 1].last + 1) << i;
    }
  }
}

}  // namespace
}  // namespace quorvantel::formats
