// The tabular calendar of our own: the days it has not.

#include <gtest/gtest.h>

#include <memory>

#include "scripting/hegira_calendar.hpp"

namespace quorvantel::scripting {
namespace {

// Day 30 of a month of 29 days, and months outside 1 to 12, are no days.
TEST(TabularCalendar, RefusesTheDaysItHasNot) {
  const std::unique_ptr<HegiraCalendar> tabular = FindCalendar("tabular")->make(nullptr);
  EXPECT_TRUE(tabular->MiladiOf({30, 1, 1445}).ok);
  for (const WholeDate& none :
       {WholeDate{30, 2, 1445}, WholeDate{30, 12, 1446}, WholeDate{0, 1, 1445},
        WholeDate{1, 13, 1445}, WholeDate{1, 0, 1445}}) {
    EXPECT_FALSE(tabular->MiladiOf(none).ok) << none.day << "/" << none.month;
  }
  // 1445 is the fifth year of its cycle, a leap year: Dhu al-Hijjah has 30 days.
  EXPECT_TRUE(tabular->MiladiOf({30, 12, 1445}).ok);
}

}  // namespace
}  // namespace quorvantel::scripting
