// The table of name sets: what every entry must hold for the formats and the
// month views to show it, and the lookups the options make through it.

#include "formats/names.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/utf8_text.hpp"

namespace quorvantel::formats {
namespace {

// A text of well-formed UTF-8 without controls or characters that reorder
// the line: what every name is written into a terminal as.
bool IsCleanText(std::string_view text) {
  while (!text.empty()) {
    char32_t code;
    const std::size_t length = Utf8SequenceAt(text, code);
    if (length == 0 || code < 0x20 || code == 0x7F || DisturbsTheLine(code)) return false;
    text.remove_prefix(length);
  }
  return true;
}

TEST(NameSets, EveryEntryNamesEveryMonthAndWeekday) {
  std::set<std::string_view> seen;
  for (const std::string_view name : NameSetNames()) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(seen.insert(name).second) << "named twice";
    const NameSet* set = FindNameSet(name);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, name);
    for (const MonthNames* months : {&set->months, &set->miladi_months}) {
      for (const std::string_view month : *months) {
        EXPECT_FALSE(month.empty());
        EXPECT_TRUE(IsCleanText(month)) << month;
      }
    }
    for (const std::string_view weekday : set->weekdays) {
      EXPECT_FALSE(weekday.empty());
      EXPECT_TRUE(IsCleanText(weekday)) << weekday;
    }
    // The month views name each feast under the grid, by a name of its own.
    std::set<std::string_view> feasts;
    for (const std::string_view feast : set->feasts) {
      EXPECT_FALSE(feast.empty());
      EXPECT_TRUE(IsCleanText(feast)) << feast;
      EXPECT_TRUE(feasts.insert(feast).second) << feast << " named twice";
    }
    // The month views give a head two columns.
    for (const std::string_view head : set->weekday_heads) {
      EXPECT_GE(CharacterCount(head), 1u) << head;
      EXPECT_LE(CharacterCount(head), 2u) << head;
      EXPECT_TRUE(IsCleanText(head)) << head;
    }
  }
  EXPECT_EQ(FindNameSet("french-or-any-other"), nullptr);
  EXPECT_EQ(FindNameSet(""), nullptr);
}

TEST(NameSets, TheFormSetIsTheDefaultAndNamesWeekdaysAsTheForm) {
  const NameSet& form = DefaultNameSet();
  EXPECT_EQ(form.name, "form");
  EXPECT_EQ(NameSetNames().front(), "form");
  EXPECT_TRUE(form.form);
  EXPECT_EQ(WeekdayName(form, engine::Weekday::kFriday), "FRIDAY");
  EXPECT_EQ(WeekdayName(form, engine::Weekday::kSunday), "SUNDAY");
  // It borrows the Latin months; only the form's own set is marked as such.
  EXPECT_EQ(form.months, LatinNames().months);
  EXPECT_FALSE(LatinNames().form);
  EXPECT_FALSE(ArabicNames().form);
}

TEST(NameSets, MonthNameOnlyForAWholeMonthOneToTwelve) {
  const NameSet& latin = LatinNames();
  const struct {
    float month;
    std::string_view name;
  } cases[] = {
      {1, "Muharram"}, {9, "Ramadan"}, {12, "Dhu al-Hijjah"}, {0, ""}, {13, ""},
      {9.5f, ""},      {-1, ""},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(MonthName(latin, engine::HegiraDate{1, entry.month, 1445}), entry.name)
        << entry.month;
  }
  EXPECT_EQ(WeekdayName(latin, engine::Weekday::kSaturday), "al-Sabt");
  EXPECT_EQ(WeekdayName(ArabicNames(), engine::Weekday::kFriday), "الجمعة");
}

TEST(Utf8Text, CharacterCountCountsCharactersNotBytes) {
  EXPECT_EQ(CharacterCount(""), 0u);
  EXPECT_EQ(CharacterCount("Su"), 2u);
  EXPECT_EQ(CharacterCount("رمضان"), 5u);
  EXPECT_EQ(CharacterCount("مارس 2024"), 9u);
}

}  // namespace
}  // namespace quorvantel::formats
