/*
 * Holds NumberText to a table of chosen floats and their exact texts, and TrimLeft to a few short
 * strings. Each number text opens with one place for the sign, a blank or a minus, and TrimLeft
 * takes off the blank. ReferenceText, the slow exact layout, is checked against five texts that
 * also stand in the table, which ties both ways of writing a float to the same expected values.
 */
#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text_reference.hpp"

namespace quorvantel::numbers {
namespace {


using testing::FromBits;
using testing::ReferenceText;

struct TextCase {
  float value;
  const char* text;
};

// The notation turns on the power of ten left after rounding to 7 digits and dropping trailing
// zeros. 0.12345678 becomes 1234568 × 10^-7 and stays plain, while 0.012345678 becomes 1234568 ×
// 10^-8 and takes the E form; likewise 1e-7 is plain but 1.5e-7, 15 × 10^-8, is not.
TEST(NumberText, ExampleValues) {
  const TextCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {5.0f, " 5"},
      {12.0f, " 12"},
      {1990.0f, " 1990"},
      {1420.0f, " 1420"},
      {-3.0f, "-3"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {1.5f, " 1.5"},
      {-1234.5f, "-1234.5"},
      {0.1f, " .1"},
      {123.456f, " 123.456"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {1000000.0f, " 1000000"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},
      {10000001.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {12345665.0f, " 1.234567E+07"},
      {12345675.0f, " 1.234568E+07"},  // a half at the 8th digit rounds up, 7th odd or even
      {16777216.0f, " 1.677722E+07"},
      {1.0000001f, " 1"},
      {0.0001f, " .0001"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {0.012345678f, " 1.234568E-02"},
      {0.12345678f, " .1234568"},
      {1e30f, " 1E+30"},
      {3.4e38f, " 3.4E+38"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
      {std::numeric_limits<float>::infinity(), " 1.#INF"},
      {-std::numeric_limits<float>::infinity(), "-1.#INF"},
      {FromBits(0x7FC00000u), " 1.#NAN"},
      {FromBits(0xFFC00000u), "-1.#IND"},
      {FromBits(0xFFC00001u), "-1.#NAN"},
      {FromBits(0x7FC00001u), " 1.#NAN"},
      // A carry through seven nines moves the value up a power of ten, which
      // can change the notation.
      {FromBits(0x3727C5ACu), " .00001"},
      {FromBits(0x3727C5ABu), " 9.999999E-06"},
      {FromBits(0x322BCC77u), " 1E-08"},
      {0.5e-7f, " 5E-08"},
      {-1234567e-7f, "-.1234567"},
      {4e-45f, " 4.203895E-45"},
      {1e10f, " 1E+10"},
      {1.2e10f, " 1.2E+10"},
  };
  for (const TextCase& c : cases) {
    // The bits in hex tell apart inputs that print alike, such as NaNs with different payloads.
    EXPECT_EQ(NumberText(c.value), c.text) << std::hex << std::bit_cast<std::uint32_t>(c.value);
  }
}

TEST(TrimLeft, RemovesLeadingBlanksOnly) {
  // A tab ends the trimming even after a blank, so " \t x" keeps its tab.
  const std::pair<const char*, const char*> cases[] = {
      {" 0", "0"}, {"-3", "-3"},       {"-1.#INF", "-1.#INF"}, {" 1.#INF", "1.#INF"}, {"", ""},
      {"   ", ""}, {"  a b ", "a b "}, {"\tx", "\tx"},         {" \t x", "\t x"},
  };
  for (const auto& [text, trimmed] : cases)
    EXPECT_EQ(TrimLeft(text), trimmed) << '"' << text << '"';
}

// ---------------------------------------------------------------------------
TEST(NumberTextReference, AgreesWithTheExampleTable) {
  // Two neighbouring floats on either side of a carry: this one rounds up through seven nines to 1
  // × 10^-5, while the next stays at 9999999 × 10^-12, whose power below -7 calls for the E form.
  EXPECT_EQ(ReferenceText(0x3727C5ACu), " .00001");
  EXPECT_EQ(ReferenceText(0x3727C5ABu), " 9.999999E-06");
  // The 8th digit, 5, lifts 1234566 to 1234567; rounding half to even would have left it.
  EXPECT_EQ(ReferenceText(std::bit_cast<std::uint32_t>(12345665.0f)), " 1.234567E+07");
  EXPECT_EQ(ReferenceText(std::bit_cast<std::uint32_t>(0.012345678f)), " 1.234568E-02");
  // 2^-149 is worked out as 5^149 × 10^-149, in eleven steps of 5^13 and one of 5^6.
  EXPECT_EQ(ReferenceText(0x00000001u), " 1.401298E-45");
}

}  // namespace
}  // namespace quorvantel::numbers
