#include "numbers/date_text.hpp"

#include <gtest/gtest.h>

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateText(c.first, c.second, c.third, c.pad), c.expected)
        << c.first << "/" << c.second << "/" << c.third;
  }
}

}  // namespace
}  // namespace quorvantel::numbers
