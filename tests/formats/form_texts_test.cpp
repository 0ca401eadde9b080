/*
 * Compares the texts that a default-constructed FormTexts gives for dates and weekdays with fixed
 * strings.
 */
#include "formats/form_texts.hpp"

#include <gtest/gtest.h>

namespace quorvantel::formats {
namespace {

using engine::Weekday;

TEST(FormTexts, PadTheMiladiDayWithABlankAndTheHegiraDayWithAZero) {
  const FormTexts texts;
  struct Case {
    engine::DateTriple date;
    const char* miladi;
    const char* hegira;
  };
  // A one-character day shows the difference: 5 becomes " 5" in one text and "05" in the other,
  // while month 3 gets a zero in both. Year -641 keeps its sign, and 24.5 keeps its fraction and
  // takes no pad.
  const Case cases[] = {
      {{5, 3, 2024}, " 5/03/2024", "05/03/2024"},
      {{15, 10, 1582}, "15/10/1582", "15/10/1582"},
      {{18, 5, -641}, "18/05/-641", "18/05/-641"},
      {{24.5f, 9, 1420}, "24.5/09/1420", "24.5/09/1420"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts.MiladiText(c.date), c.miladi);
    EXPECT_EQ(texts.HegiraText(c.date), c.hegira);
  }
}

TEST(FormTexts, NameEveryWeekdayFromTheTable) {
  const FormTexts texts;
  const Weekday days[] = {Weekday::kSunday,    Weekday::kMonday,   Weekday::kTuesday,
                          Weekday::kWednesday, Weekday::kThursday, Weekday::kFriday,
                          Weekday::kSaturday};
  // Paired with days by index, so both arrays must keep the same order.
  const char* const names[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                               "THURSDAY", "FRIDAY", "SATURDAY"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(texts.WeekdayText(days[i]), names[i]);
}

}  // namespace
}  // namespace quorvantel::formats
