/*
 * Checks the text helpers at the edges of their ranges: character codes 0 to 255 and texts of up
 * to 32767 characters. Accepted arguments are compared with exact results, and refused ones go
 * through one shared helper that expects a fault.
 */
#include "console/text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/error_numbers.hpp"
#include "base/fault.hpp"

namespace quorvantel::console {
namespace {

// The failure after the call is reached only when nothing was thrown. An exception other than
// Fault is not caught here and fails the test in GoogleTest itself.
void ExpectIllegalFunctionCall(const std::function<void()>& operation) {
  try {
    operation();
    ADD_FAILURE() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.number(), error::kIllegalFunctionCall);
  }
}

TEST(TextTest, UpperCaseTurnsOnlyTheLettersAToZ) {
  struct Case {
    std::string text;
    std::string upper;
  };
  const Case cases[] = {
      {"y", "Y"},
      {"abcxyz", "ABCXYZ"},
      {"MiLaDi", "MILADI"},
      {"09 !@[`{~", "09 !@[`{~"},
      {"\x80\x81\xa0\xe1\xff", "\x80\x81\xa0\xe1\xff"},
      {std::string("\0a", 2), std::string("\0A", 2)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperCase(c.text), c.upper) << c.text;
}

TEST(TextTest, RepeatCharAndCharOf) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(3, '*'), "***");
  // 205 is 0xCD, so codes above 127 must come through as single bytes.
  EXPECT_EQ(RepeatChar(2, 205), "\xcd\xcd");
  EXPECT_EQ(Length(RepeatChar(32767, ' ')), 32767);
  EXPECT_EQ(CharOf(0), std::string(1, '\0'));
  EXPECT_EQ(Length(CharOf(0)), 1);
  EXPECT_EQ(CharOf(255), "\xff");
}

TEST(TextTest, ArgumentsOutOfRangeAreIllegalFunctionCalls) {
  ExpectIllegalFunctionCall([] { RepeatChar(-1, 'x'); });
  ExpectIllegalFunctionCall([] { RepeatChar(1, 256); });
  ExpectIllegalFunctionCall([] { RepeatChar(1, -1); });
  ExpectIllegalFunctionCall([] { RepeatChar(32768, 'x'); });
  ExpectIllegalFunctionCall([] { CharOf(256); });
  ExpectIllegalFunctionCall([] { CharOf(-1); });
}

TEST(TextTest, JoinUpToTheLongestText) {
  EXPECT_EQ(Join("Miladi >   ", " 5/03/2024"), "Miladi >    5/03/2024");
  EXPECT_EQ(Join("", ""), "");
  // 16384 + 16383 = 32767 just fits, while two halves make 32768, one too many.
  const Text half(16384, 'a');
  EXPECT_EQ(Length(Join(half, Text(16383, 'b'))), 32767);
  ExpectIllegalFunctionCall([&] { Join(half, half); });
}

TEST(TextTest, EqualityComparesLengthAndCodesWithoutFolding) {
  EXPECT_TRUE(Equal("Y", "Y"));
  EXPECT_FALSE(Equal("y", "Y"));
  EXPECT_FALSE(Equal("Y", "Y "));
  // The explicit length keeps the leading zero byte; built from the bare literal, the string would
  // be empty.
  EXPECT_FALSE(Equal(std::string("\0Y", 2), "Y"));
  EXPECT_TRUE(Equal("", ""));
}

}  // namespace
}  // namespace quorvantel::console
