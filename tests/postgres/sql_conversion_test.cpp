// The extension's conversions without a server: PostgreSQL's day numbers,
// the problems the SQL side turns into SQLSTATEs, and days at the ends of
// PostgreSQL's range, which must give a refusal and no fault.

#include "postgres/sql_conversion.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// PostgreSQL's day numbers count from 1 January 2000.
constexpr int k2024March15 = 8840;

// Day 8840 is 24 years of 365 days, 6 leap days and the 74 days from 1 January to 15 March 2024. A
// null calendar name is accepted here.
TEST(SqlConversion, HegiraOfAPostgresDay) {
  QvSqlHegira hegira;
  QvSqlHegiraOf(k2024March15, nullptr, &hegira);
  ASSERT_EQ(hegira.result.problem, QV_SQL_OK) << hegira.result.message;
  EXPECT_EQ(hegira.year, 1445);
  EXPECT_EQ(hegira.month, 9);
  EXPECT_EQ(hegira.day, 5);
  EXPECT_STREQ(hegira.weekday, "FRIDAY");
  EXPECT_STREQ(hegira.month_name, "Ramadan");
  // Day 0, 1 January 2000, and a day before 2000.
  QvSqlHegiraOf(0, "quorvantel", &hegira);
  ASSERT_EQ(hegira.result.problem, QV_SQL_OK);
  EXPECT_STREQ(hegira.weekday, "SATURDAY");
  // In C++ -1 % 7 is -1, so a weekday taken straight from the remainder would go wrong before day
  // 0.
  QvSqlHegiraOf(-1, nullptr, &hegira);
  ASSERT_EQ(hegira.result.problem, QV_SQL_OK);
  EXPECT_STREQ(hegira.weekday, "FRIDAY");
}

// Each case pins the problem code and a part of the message, leaving the rest of the wording free.
// 2921940 is 20 cycles of 400 years, 20 × 146097 days, and so the first day past the year 9999. At
// INT_MAX, adding even one day in int would overflow.
TEST(SqlConversion, RefusalsCarryTheirProblem) {
  struct Case {
    int pg_day;
    const char* calendar;
    QvSqlProblem problem;
    const char* message_part;
  };
  const Case cases[] = {
      {2921940, nullptr, QV_SQL_OUT_OF_RANGE, "outside -4713...9999"},  // 1 January 10000
      {-193598, nullptr, QV_SQL_OUT_OF_RANGE, "out of step"},          // 3 December 1469 Julian
      {INT_MIN, nullptr, QV_SQL_OUT_OF_RANGE, "outside"},
      {INT_MAX, nullptr, QV_SQL_OUT_OF_RANGE, "outside"},
      {INT_MAX, "civil", QV_SQL_OUT_OF_RANGE, "outside"},
      {-73000, "umm-al-qura", QV_SQL_OUT_OF_RANGE, "outside"},  // 1800
      {k2024March15, "no-such", QV_SQL_INVALID_VALUE, "umm-al-qura"},
  };
  for (const Case& each : cases) {
    // Left uninitialised, so a refusal too must fill in the problem and a terminated message.
    QvSqlHegira hegira;
    QvSqlHegiraOf(each.pg_day, each.calendar, &hegira);
    EXPECT_EQ(hegira.result.problem, each.problem) << each.pg_day << " " << hegira.result.message;
    EXPECT_NE(std::string(hegira.result.message).find(each.message_part), std::string::npos)
        << hegira.result.message;
  }
}

TEST(SqlConversion, TextsAreTheFormatsRecords) {
  QvSqlText text;
  QvSqlHegiraText(k2024March15, "iso", &text);
  ASSERT_EQ(text.result.problem, QV_SQL_OK);
  EXPECT_STREQ(text.text, "2024-03-15\tFRIDAY\t1445-09-05");
  QvSqlHegiraText(k2024March15, "json", &text);
  ASSERT_EQ(text.result.problem, QV_SQL_OK);
  // Needs a text that is not empty, since the index is its length less one.
  EXPECT_EQ(text.text[std::strlen(text.text) - 1], '}');
  QvSqlHegiraText(k2024March15, "xml", &text);
  EXPECT_EQ(text.result.problem, QV_SQL_INVALID_VALUE);
  EXPECT_NE(std::string(text.result.message).find("csv"), std::string::npos);
}

// The inverse of the first test: 5 Ramadan 1445 must lead back to day 8840 in each of the three
// calendars.
TEST(SqlConversion, MiladiDaysRoundTrip) {
  QvSqlDays days;
  for (const char* calendar : {"quorvantel", "civil", "tabular"}) {
    QvSqlMiladiDays(1445, 9, 5, calendar, &days);
    ASSERT_EQ(days.result.problem, QV_SQL_OK) << calendar << ": " << days.result.message;
    // Stops the test before days[0] is read when no day was found.
    ASSERT_EQ(days.count, 1) << calendar;
    EXPECT_EQ(days.days[0], k2024March15) << calendar;
  }
  // A day the month lacks is no error but an answer with no days. The struct still holds a count
  // of 1 from the loop, so 0 shows that the call resets it.
  QvSqlMiladiDays(1445, 2, 30, "tabular", &days);  // Safar has 29 days there
  EXPECT_EQ(days.result.problem, QV_SQL_OK);
  EXPECT_EQ(days.count, 0);
  // A month number outside the calendar, by contrast, is refused as an invalid date.
  QvSqlMiladiDays(1445, 13, 1, "quorvantel", &days);
  EXPECT_EQ(days.result.problem, QV_SQL_INVALID_DATE);
  EXPECT_STREQ(days.result.message, "no month 13");
  // Only the refusal matters here; which problem is reported is left open.
  QvSqlMiladiDays(INT_MAX, 1, 1, "quorvantel", &days);
  EXPECT_NE(days.result.problem, QV_SQL_OK);
}

}  // namespace
