/*
 * Checks how code page 437 codes are shown, as UTF-8 and as plain ASCII, and how Unicode
 * characters are read back as codes. The upper half is compared with iconv's answers; control
 * codes, blanks and box lines are compared with values written out here. The tests share no state
 * and can run in any order.
 */
#include "terminal/glyphs.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

namespace quorvantel::terminal {
namespace {

// The C library's own code page 437 converter, as an independent reference.
std::string Cp437ByIconv(std::uint8_t code) {
  iconv_t converter = iconv_open("UTF-8", "CP437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char in[1] = {static_cast<char>(code)};
  char out[8] = {};
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = 1, out_left = sizeof out;
  const std::size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return {};
  // iconv moves out_at past what it wrote, so its distance from out is the length: 0x82 becomes
  // the bytes C3 A9, a string of size 2.
  return std::string(out, static_cast<std::size_t>(out_at - out));
}

TEST(Glyphs, UpperHalfMatchesTheCLibrarysCodePage) {
  if (Cp437ByIconv(0x80).empty()) GTEST_SKIP() << "no CP437 converter";
  // Ends at 254 because 255 is a no-break space to iconv but a plain space to Utf8Glyph.
  for (int code = 128; code < 255; ++code) {
    EXPECT_EQ(Utf8Glyph(static_cast<std::uint8_t>(code)),
              Cp437ByIconv(static_cast<std::uint8_t>(code)))
        << code;
  }
}

TEST(Glyphs, ControlCodesShowTheirPictures) {
  const struct {
    std::uint8_t code;
    const char* utf8;
  } cases[] = {{1, "\u263A"},  {2, "\u263B"},  {3, "\u2665"},  {7, "\u2022"},  {8, "\u25D8"},
               {10, "\u25D9"}, {13, "\u266A"}, {16, "\u25BA"}, {24, "\u2191"}, {27, "\u2190"},
               {30, "\u25B2"}, {31, "\u25BC"}, {127, "\u2302"}};
  for (const auto& c : cases) EXPECT_EQ(Utf8Glyph(c.code), c.utf8) << int{c.code};
}

TEST(Glyphs, ZeroAndTwoFiftyFiveAreBlank) {
  EXPECT_EQ(Utf8Glyph(0), " ");
  EXPECT_EQ(Utf8Glyph(255), " ");
  EXPECT_EQ(AsciiGlyph(0), ' ');
  EXPECT_EQ(AsciiGlyph(255), ' ');
}

TEST(Glyphs, AsciiIsItselfAndEveryCodeHasOneUnicodeCharacter) {
  std::set<char32_t> seen;
  // 0 and 255 stay out: both show as the space that code 32 already has.
  for (int code = 1; code < 255; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // 127 is not in this range, as it shows a picture (U+2302) and not itself.
    if (code >= 32 && code < 127) {
      EXPECT_EQ(Utf8Glyph(c), std::string(1, static_cast<char>(code)));
      EXPECT_EQ(AsciiGlyph(c), static_cast<char>(code));
    }
    EXPECT_TRUE(seen.insert(GlyphCodePoint(c)).second) << "duplicate glyph for " << code;
    // Reading the glyph back gives the code (what a typed é becomes).
    EXPECT_EQ(Cp437FromCodePoint(GlyphCodePoint(c)), c) << code;
  }
  EXPECT_EQ(Cp437FromCodePoint(U'\u20AC'), 0);  // the euro sign is not in the set
}

TEST(Glyphs, AsciiLookAlikesArePrintable) {
  for (int code = 0; code < 256; ++code) {
    const char c = AsciiGlyph(static_cast<std::uint8_t>(code));
    // Works whether char is signed or not: a byte of 0x80 or more is either negative and fails
    // here, or above '~' and fails the next check.
    EXPECT_GE(c, ' ') << code;
    EXPECT_LE(c, '~') << code;
  }
  // Box lines.
  EXPECT_EQ(AsciiGlyph(0xC4), '-');
  EXPECT_EQ(AsciiGlyph(0xCD), '-');
  EXPECT_EQ(AsciiGlyph(0xB3), '|');
  EXPECT_EQ(AsciiGlyph(0xBA), '|');
  for (std::uint8_t corner : {0xC9, 0xBB, 0xC8, 0xBC, 0xDA, 0xBF, 0xC0, 0xD9, 0xC5, 0xCE}) {
    EXPECT_EQ(AsciiGlyph(corner), '+') << int{corner};
  }
  EXPECT_EQ(AsciiGlyph(0x82), 'e');
}

}  // namespace
}  // namespace quorvantel::terminal
