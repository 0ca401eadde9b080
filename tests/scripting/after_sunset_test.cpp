// --after-sunset: a Miladi DATE is its evening, with the Hegira date of the
// day after and its own weekday; --from-hegira gives the evening a Hegira
// day begins on; the month views carry the evenings' Hegira days; every
// format says so; an evening is refused exactly when the day after would be.
// The walk of evenings beside --adjust's and "today" as this evening:
// script_options_test.cpp.

#include "scripting/after_sunset.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/civil_days.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/month_view.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

std::string Text(const CivilDay& day) {
  return std::to_string(day.day) + "/" + std::to_string(day.month) + "/" + std::to_string(day.year);
}

// The field `index` (from 0) of a tab-separated line.
std::string Field(const std::string& line, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = line.find('\t', start) + 1;
  return line.substr(start, line.find_first_of("\t\n", start) - start);
}

// The command line both ways, with --adjust of either sign, across the
// reform, with names and in every format.
TEST(AfterSunset, ConvertsOnTheCommandLine) {
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      // 15 March 2024 is 5 Ramadan 1445, which begins on the evening of the 14th.
      {{"14/3/2024"}, "14/03/2024\tTHURSDAY\t05/09/1445\tevening\n"},
      {{"--adjust=1", "14/3/2024"}, "14/03/2024\tTHURSDAY\t06/09/1445\tevening\n"},
      {{"--adjust", "-2", "14/3/2024"}, "14/03/2024\tTHURSDAY\t03/09/1445\tevening\n"},
      // Julian 4 October 1582 was followed by Gregorian 15 October, 18/09/990.
      {{"4/10/1582"}, " 4/10/1582\tTHURSDAY\t18/09/990\tevening\n"},
      {{"--from-hegira", "5/9/1445"}, "14/03/2024\tTHURSDAY\t05/09/1445\tevening\n"},
      {{"--from-hegira", "--adjust=1", "6/9/1445"}, "14/03/2024\tTHURSDAY\t06/09/1445\tevening\n"},
      {{"--from-hegira", "--adjust=-1", "4/9/1445"}, "14/03/2024\tTHURSDAY\t04/09/1445\tevening\n"},
      {{"--from-hegira", "18/9/990"}, " 4/10/1582\tTHURSDAY\t18/09/990\tevening\n"},
      {{"--names=latin", "14/3/2024"}, "14/03/2024\tal-Khamis\t05/09/1445\tRamadan\tevening\n"},
      {{"--format=iso", "4/10/1582"}, "1582-10-14\tTHURSDAY\t0990-09-18\tevening\n"},
      {{"--format=csv", "14/3/2024"},
       "miladi,weekday,hegira,month,calendar,after_sunset,error\n"
       "2024-03-14,THURSDAY,1445-09-05,Ramadan,gregorian,true,\n"},
      {{"--format=json", "14/3/2024"},
       R"({"miladi":{"day":14,"month":3,"year":2024},"hegira":{"day":5,"month":9,"year":1445},)"
       R"("weekday":"THURSDAY","month":"Ramadan","calendar":"gregorian","iso":"2024-03-14",)"
       R"("after_sunset":true})"
       "\n"},
      {{"--format=json", "--from-hegira", "5/9/1445"},
       R"({"hegira":{"day":5,"month":9,"year":1445},"matches":[{"miladi":{"day":14,"month":3,)"
       R"("year":2024},"hegira":{"day":5,"month":9,"year":1445},"weekday":"THURSDAY",)"
       R"("month":"Ramadan","calendar":"gregorian","iso":"2024-03-14","after_sunset":true}]})"
       "\n"},
      {{"--compare", "--format=csv", "14/3/2024"},
       "miladi,weekday,calendar,quorvantel,umm-al-qura,civil,astronomical-icu,tabular,"
       "tabular-thursday,after_sunset,error\n"
       "2024-03-14,THURSDAY,gregorian,1445-09-05,1445-09-05,1445-09-05,1445-09-05,1445-09-05,"
       "1445-09-06,true,\n"},
      {{"--compare", "--format=json", "14/3/2024"},
       R"({"miladi":{"day":14,"month":3,"year":2024},"weekday":"THURSDAY","calendar":"gregorian",)"
       R"("iso":"2024-03-14","after_sunset":true,"hegira":{"quorvantel":{"day":5,"month":9,)"
       R"("year":1445},"umm-al-qura":{"day":5,"month":9,"year":1445},"civil":{"day":5,"month":9,)"
       R"("year":1445},"astronomical-icu":{"day":5,"month":9,"year":1445},"tabular":{"day":5,)"
       R"("month":9,"year":1445},"tabular-thursday":{"day":6,"month":9,"year":1445}}})"
       "\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "--after-sunset");
    const Outcome run = RunWith(arguments);
    EXPECT_EQ(run.status, kStatusConverted) << run.err;
    EXPECT_EQ(run.out, c.out) << ::testing::PrintToString(arguments);
  }
  // Lines from standard input and --keep-lines as arguments do.
  EXPECT_EQ(RunWith({"--after-sunset", "--keep-lines", "-"}, "14/3/2024\nx\n4/10/1582\n").out,
            "14/03/2024\tTHURSDAY\t05/09/1445\tevening\n\n"
            " 4/10/1582\tTHURSDAY\t18/09/990\tevening\n");
  EXPECT_EQ(RunWith({"--after-sunset=1", "14/3/2024"}).status, kStatusUsageError);
}

// In every calendar an evening has the date of the day after, and that date
// fed back gives the evening.
TEST(AfterSunset, FollowsEveryCalendarBothWays) {
  for (const std::string_view name : CalendarNames()) {
    const std::string calendar = "--calendar=" + std::string(name);
    for (const CivilDay& civil : {CivilDay{14, 3, 2024}, {28, 2, 1900}, {31, 12, 2099}}) {
      const std::string day = Text(civil);
      const Outcome evening = RunWith({calendar, "--after-sunset", day});
      ASSERT_EQ(evening.status, kStatusConverted) << name << " " << day << ": " << evening.err;
      const std::string next = Text(ShiftDays(civil, 1));
      const Outcome after = RunWith({calendar, next});
      EXPECT_EQ(Field(evening.out, 2), Field(after.out, 2)) << name << " " << day;
      EXPECT_EQ(Field(evening.out, 0), Field(RunWith({calendar, day}).out, 0));
      EXPECT_EQ(Field(evening.out, 3), "evening");
      const Outcome back =
          RunWith({calendar, "--after-sunset", "--from-hegira", Field(evening.out, 2)});
      EXPECT_NE(back.out.find(evening.out), std::string::npos) << name << " " << back.out;
    }
  }
}

// An evening is refused exactly when the day after would be: the last day
// of the range, the day before a day out of step (its own day and its
// neighbours convert); the reasons say so and --lenient shows it.
TEST(AfterSunset, IsRefusedWhereTheDayAfterIs) {
  const struct {
    std::vector<std::string> arguments;
    const char* reason;
  } refused[] = {
      {{"31/12/9999"},
       "its evening takes the Hegira date of 1/1/10000, outside -4713...9999; --lenient shows it"},
      {{"2/12/1469"},
       "its evening takes the Hegira date of 3/12/1469: the reckoning gives 28/06/874, out of "
       "step with 27/05/874 the day before; --lenient shows it"},
      {{"--adjust=-1", "4/12/1469"},
       "its evening takes the Hegira date of 4/12/1469: the reckoning gives 29/06/874, out of "
       "step with 27/05/874 of 2/12/1469; --lenient shows it"},
      {{"--adjust=2", "30/11/1469"},
       "its evening takes the Hegira date of 3/12/1469: the reckoning gives 28/06/874, out of "
       "step with 27/05/874 the day before; --lenient shows it"},
      // The Hegira date of 1 January 10000 begins on the evening of the last day.
      {{"--from-hegira", "1/4/9666"},
       "it begins on the evening of 31/12/9999, the day before 1/1/10000, outside "
       "-4713...9999; --lenient shows it"},
      // That of the first day on the evening before the range.
      {{"--from-hegira", "20/8/-5499"},
       "its Miladi date is outside -4713...9999; --lenient shows it"},
      {{"--calendar=civil", "31/12/9999"},
       "its evening takes the Hegira date of 1/1/10000, outside the years 1...9999"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "--after-sunset");
    const Outcome run = RunWith(arguments);
    EXPECT_EQ(run.status, kStatusSomeFailed) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "quorvantel: \"" + arguments.back() + "\": " + c.reason + "\n");
    // --format=csv --keep-lines gives the refusal a row with every column.
    arguments.insert(arguments.begin(), {"--format=csv", "--keep-lines"});
    const Outcome row = RunWith(arguments);
    const std::string last_line = row.out.substr(row.out.find('\n') + 1);
    EXPECT_EQ(last_line.substr(0, 6), ",,,,,,") << last_line;
    EXPECT_EQ(last_line.find(",,,,,,,"), std::string::npos) << last_line;
  }
  // --lenient shows what the reckoning gives: the day after's date.
  EXPECT_EQ(
      RunWith({"--after-sunset", "--lenient", "31/12/9999"}).out,
      "31/12/9999\tFRIDAY\t" + Field(RunWith({"--lenient", "1/1/10000"}).out, 2) + "\tevening\n");
  EXPECT_EQ(RunWith({"--after-sunset", "--lenient", "2/12/1469"}).out,
            " 2/12/1469\tSATURDAY\t28/06/874\tevening\n");
  EXPECT_EQ(RunWith({"--after-sunset", "--lenient", "--from-hegira", "1/4/9666"}).out,
            "31/12/9999\tFRIDAY\t01/04/9666\tevening\n");
  // Their neighbours and the day before the last convert; without the
  // option the first day's Hegira date is given its day.
  const Outcome neighbours =
      RunWith({"--after-sunset", "1/12/1469", "3/12/1469", "30/12/9999", "1/1/-4713"});
  EXPECT_EQ(neighbours.status, kStatusSomeFailed);
  EXPECT_EQ(neighbours.err,
            "quorvantel: \"3/12/1469\": its evening takes the Hegira date of 4/12/1469: the "
            "reckoning gives 29/06/874, out of step with 27/05/874 of 2/12/1469; --lenient "
            "shows it\n");
  EXPECT_EQ(RunWith({"--after-sunset", "1/12/1469", "5/12/1469", "30/12/9999", "1/1/-4713"}).status,
            kStatusConverted);
  EXPECT_EQ(RunWith({"--from-hegira", "20/8/-5499"}).status, kStatusConverted);
}

// The cells of a Miladi grid are the evenings' single conversions, "--"
// where the evening is refused, with the line that says the days begin at
// sunset; a Hegira grid gives each Hegira day the evening it begins on.
TEST(AfterSunset, MonthViewCellsAreTheEveningsConversions) {
  MonthViewSettings settings;
  settings.after_sunset = true;
  for (const char* month : {"3/2024", "10/1582", "12/1469", "12/9999"}) {
    const MonthView view = MakeMonthView(MonthKind::kMiladi, month, settings);
    ASSERT_TRUE(view.ok) << view.reason;
    const std::string& grid = view.text;
    EXPECT_NE(grid.find("\nHegira days begin at sunset: each day has the Hegira day of its "
                        "evening\n"),
              std::string::npos)
        << grid;
    const MonthDays days = MakeMonthDays(MonthKind::kMiladi, month, settings);
    ASSERT_TRUE(days.ok);
    // The cells in order, after the line of weekday heads.
    std::size_t at = grid.find("Sa\n") + 3;
    std::size_t index = 0;
    for (std::size_t end = grid.find('\n', at); end != std::string::npos && grid[at] != 'H';
         at = end + 1, end = grid.find('\n', at)) {
      const std::string line = grid.substr(at, end - at);
      for (std::size_t column = 0; column < line.size(); column += 7) {
        const std::string cell = line.substr(column, 6);
        if (cell.find_first_not_of(' ') == std::string::npos) continue;
        ASSERT_LT(index, days.days.size()) << grid;
        const WholeDate& day = days.days[index++];
        EXPECT_EQ(std::stoi(cell.substr(0, 2)), day.day) << cell;
        const Outcome single = RunWith({"--after-sunset", Text(day)});
        if (cell.substr(3, 2) == "--") {
          EXPECT_EQ(single.status, kStatusSomeFailed) << Text(day);
          const std::string reason = single.err.substr(single.err.find("\": ") + 3);
          // The grid's reason names its own years for the last evening.
          if (day.year != 9999) {
            EXPECT_NE(grid.find("\n-- " + reason), std::string::npos) << grid << reason;
          }
        } else {
          ASSERT_EQ(single.status, kStatusConverted) << single.err;
          EXPECT_EQ(std::stoi(cell.substr(3, 2)), std::stoi(Field(single.out, 2).substr(0, 2)))
              << Text(day) << " " << cell;
        }
      }
    }
    EXPECT_EQ(index, days.days.size()) << grid;
  }
  EXPECT_NE(MakeMonthView(MonthKind::kMiladi, "12/9999", settings)
                .text.find("\n-- its evening takes the Hegira date of 1/1/10000, outside the "
                           "month view's years 1 to 9999\n"),
            std::string::npos);

  // Ramadan 1445 begins on the evening of 10 March 2024, a day before its
  // first day; each day's evening, forward, is that Hegira day.
  const MonthView ramadan = MakeMonthView(MonthKind::kHegira, "9/1445", settings);
  ASSERT_TRUE(ramadan.ok) << ramadan.reason;
  EXPECT_NE(ramadan.text.find("\n 1 10+  2 11   3 12"), std::string::npos) << ramadan.text;
  // Its feast line gives the evening it begins on.
  EXPECT_NE(ramadan.text.find("\n+ 1 Ramadan 1445 = 10 March 2024 (Start of Ramadan)\n"),
            std::string::npos)
      << ramadan.text;
  EXPECT_NE(ramadan.text.find("\nHegira days begin at sunset: each begins on the evening of its "
                              "Miladi day\n"),
            std::string::npos);
  const MonthDays evenings = MakeMonthDays(MonthKind::kHegira, "9/1445", settings);
  ASSERT_TRUE(evenings.ok);
  for (std::size_t index = 0; index < evenings.days.size(); ++index) {
    const Outcome forward = RunWith({"--after-sunset", Text(evenings.days[index])});
    EXPECT_EQ(Field(forward.out, 2),
              (index < 9 ? "0" : "") + std::to_string(index + 1) + "/09/1445")
        << Text(evenings.days[index]);
  }
  // The other formats give a record per evening, as the DATEs do.
  std::string lines;
  for (const WholeDate& day : evenings.days) lines += Text(day) + "\n";
  EXPECT_EQ(RunWith({"--after-sunset", "--format=json", "--month-hegira=9/1445"}).out,
            RunWith({"--after-sunset", "--format=json", "-"}, lines).out);
  // Without the option neither grid has the line.
  EXPECT_EQ(MakeMonthView(MonthKind::kMiladi, "3/2024", {}).text.find("sunset"), std::string::npos);
}

}  // namespace
}  // namespace quorvantel::scripting
