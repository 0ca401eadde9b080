// The ICU calendars beside the reckoning. The ICU dates expected here were
// checked with a separate small program that calls ICU directly, apart from
// this code: an icu::Calendar for "en_US" (Gregorian, GMT) set with
// set(year, month - 1, day, 12, 0, 0), its getTime() given to calendars made
// for "en@calendar=islamic-umalqura", "en@calendar=islamic-civil" and
// "en@calendar=islamic", and their UCAL_DATE, UCAL_MONTH + 1 and UCAL_YEAR
// printed (ICU 72 of Debian 12).

#include "scripting/icu_calendars.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "scripting/calendar_lines.hpp"
#include "scripting/command_line.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

TEST(IcuCompare, PutsTheReckoningBesideEachIcuCalendar) {
  const struct {
    const char* date;
    const char* line;
  } cases[] = {
      // All four agree.
      {"15/3/2024",
       "15/03/2024\tFRIDAY\tquorvantel=05/09/1445\tumm-al-qura=05/09/1445\t"
       "civil=05/09/1445\tastronomical-icu=05/09/1445"},
      // The first of Ramadan 1445 everywhere.
      {"11/3/2024",
       "11/03/2024\tMONDAY\tquorvantel=01/09/1445\tumm-al-qura=01/09/1445\t"
       "civil=01/09/1445\tastronomical-icu=01/09/1445"},
      {"1/1/2000",
       " 1/01/2000\tSATURDAY\tquorvantel=24/09/1420\tumm-al-qura=24/09/1420\t"
       "civil=24/09/1420\tastronomical-icu=25/09/1420"},
      // The reckoning a day ahead of Umm al-Qura, the tabular calendar two.
      {"31/12/2076",
       "31/12/2076\tTHURSDAY\tquorvantel=06/02/1500\tumm-al-qura=05/02/1500\t"
       "civil=04/02/1500\tastronomical-icu=05/02/1500"},
      // The first and the last day of ICU's Umm al-Qura table, and the days
      // just outside it, where ICU would give the tabular date.
      {"12/11/1882",
       "12/11/1882\tSUNDAY\tquorvantel=02/01/1300\tumm-al-qura=01/01/1300\t"
       "civil=01/01/1300\tastronomical-icu=02/01/1300"},
      {"11/11/1882",
       "11/11/1882\tSATURDAY\tquorvantel=01/01/1300\tumm-al-qura=-\t"
       "civil=29/12/1299\tastronomical-icu=01/01/1300"},
      {"25/11/2174",
       "25/11/2174\tFRIDAY\tquorvantel=01/01/1601\tumm-al-qura=30/12/1600\t"
       "civil=30/12/1600\tastronomical-icu=01/01/1601"},
      {"26/11/2174",
       "26/11/2174\tSATURDAY\tquorvantel=02/01/1601\tumm-al-qura=-\t"
       "civil=01/01/1601\tastronomical-icu=02/01/1601"},
      // Julian calendar before the change, Gregorian after it, in both.
      {"4/10/1582",
       " 4/10/1582\tTHURSDAY\tquorvantel=17/09/990\tumm-al-qura=-\t"
       "civil=16/09/990\tastronomical-icu=18/09/990"},
      {"15/10/1582",
       "15/10/1582\tFRIDAY\tquorvantel=18/09/990\tumm-al-qura=-\t"
       "civil=17/09/990\tastronomical-icu=19/09/990"},
      // A fraction of a day: the reckoning alone.
      {"1.5/3/2024",
       "1.5/03/2024\tFRIDAY\tquorvantel=21.5/08/1445\tumm-al-qura=-\t"
       "civil=-\tastronomical-icu=-"},
  };
  std::string input;
  std::string expected;
  for (const auto& compared : cases) {
    const Outcome run = RunWith({"--compare", compared.date});
    EXPECT_EQ(run.status, kStatusConverted) << compared.date << run.err;
    EXPECT_EQ(run.out, std::string(compared.line) + "\n");
    input += compared.date;
    input += '\n';
    expected += std::string(compared.line) + "\n";
  }
  // The same lines from standard input.
  const Outcome batch = RunWith({"--compare", "-"}, input);
  EXPECT_EQ(batch.status, kStatusConverted) << batch.err;
  EXPECT_EQ(batch.out, expected);
}

TEST(IcuCompare, RefusesWhatIsNotADateAndOtherDirections) {
  const Outcome bad = RunWith({"--compare", "15/3/2024", "x", "1/1/2000"});
  EXPECT_EQ(bad.status, kStatusSomeFailed);
  EXPECT_EQ(bad.err, "quorvantel: \"x\": Redo from start\n");
  EXPECT_EQ(bad.out.substr(0, 11), "15/03/2024\t");
  EXPECT_NE(bad.out.find("\n 1/01/2000\t"), std::string::npos);
  EXPECT_EQ(RunWith({"--compare", "--from-hegira", "1/9/1445"}).status, kStatusUsageError);
  EXPECT_EQ(RunWith({"--compare", "--calendar=civil", "1/9/1445"}).status, kStatusUsageError);
  // Given only options, the program compares today.
  const Outcome today = RunWith({"--compare"});
  EXPECT_EQ(today.status, kStatusConverted) << today.err;
  EXPECT_NE(today.out.find("\tquorvantel="), std::string::npos);
  EXPECT_EQ(RunWith({"--compare", "--format=json", "15/3/2024"}).status, kStatusUsageError);
}

TEST(IcuCalendarOption, ConvertsInTheNamedCalendarAndNamesIt) {
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"--calendar=umm-al-qura", "31/12/2076"}, "31/12/2076\tTHURSDAY\t05/02/1500\tumm-al-qura\n"},
      {{"--calendar=civil", "31/12/2076"}, "31/12/2076\tTHURSDAY\t04/02/1500\tcivil\n"},
      {{"--calendar=astronomical-icu", "1/1/2000"},
       " 1/01/2000\tSATURDAY\t25/09/1420\tastronomical-icu\n"},
      // From the Hegira date of the calendar to its Miladi date.
      {{"--calendar=umm-al-qura", "--from-hegira", "1/9/1445"},
       "11/03/2024\tMONDAY\t01/09/1445\tumm-al-qura\n"},
      // 4 October 1582 (Julian) and the next day, 15 October (Gregorian),
      // both ways.
      {{"--calendar=civil", "4/10/1582", "15/10/1582"},
       " 4/10/1582\tTHURSDAY\t16/09/990\tcivil\n15/10/1582\tFRIDAY\t17/09/990\tcivil\n"},
      {{"--calendar=civil", "--from-hegira", "16/9/990", "17/9/990"},
       " 4/10/1582\tTHURSDAY\t16/09/990\tcivil\n15/10/1582\tFRIDAY\t17/09/990\tcivil\n"},
      {{"--from-hegira", "--calendar=civil", "29/12/1299"},
       "11/11/1882\tSATURDAY\t29/12/1299\tcivil\n"},
      {{"--from-hegira", "--calendar=umm-al-qura", "1/1/1300", "30/12/1600"},
       "12/11/1882\tSUNDAY\t01/01/1300\tumm-al-qura\n"
       "25/11/2174\tFRIDAY\t30/12/1600\tumm-al-qura\n"},
  };
  for (const auto& converted : cases) {
    const Outcome run = RunWith(converted.arguments);
    EXPECT_EQ(run.status, kStatusConverted) << converted.arguments[0] << run.err;
    EXPECT_EQ(run.out, converted.out) << converted.arguments[0];
  }
}

TEST(IcuCalendarOption, RefusesDatesOutsideTheUmmAlQuraTableAndDaysNoCalendarHas) {
  constexpr std::string_view kOutside =
      ": outside ICU's Umm al-Qura table (1/1/1300 to 30/12/1600 Hegira, "
      "12/11/1882 to 25/11/2174 Miladi)\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--calendar=umm-al-qura", "11/11/1882"},
       "quorvantel: \"11/11/1882\"" + std::string(kOutside)},
      {{"--calendar=umm-al-qura", "26/11/2174"},
       "quorvantel: \"26/11/2174\"" + std::string(kOutside)},
      {{"--calendar=umm-al-qura", "--from-hegira", "29/12/1299"},
       "quorvantel: \"29/12/1299\"" + std::string(kOutside)},
      {{"--calendar=umm-al-qura", "--from-hegira", "1/1/1601"},
       "quorvantel: \"1/1/1601\"" + std::string(kOutside)},
      // The tabular calendar gives Safar 29 days; February has no 30th.
      {{"--calendar=civil", "--from-hegira", "30/2/1445"},
       "quorvantel: \"30/2/1445\": no such day in that calendar\n"},
      {{"--calendar=civil", "30/2/2024"},
       "quorvantel: \"30/2/2024\": no such day in that calendar\n"},
      // The days the change of calendar left out.
      {{"--calendar=civil", "10/10/1582"},
       "quorvantel: \"10/10/1582\": no such day in that calendar\n"},
      {{"--calendar=umm-al-qura", "5/10/1582"},
       "quorvantel: \"5/10/1582\": no such day in that calendar\n"},
      {{"--calendar=civil", "1.5/3/2024"},
       "quorvantel: \"1.5/3/2024\": ICU's calendars take whole dates\n"},
      {{"--calendar=civil", "1/1/0"},
       "quorvantel: \"1/1/0\": ICU's calendars are asked only about the years 1 to 9999\n"},
  };
  for (const auto& refused : cases) {
    const Outcome run = RunWith(refused.arguments);
    EXPECT_EQ(run.status, kStatusSomeFailed) << refused.arguments.back();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, refused.err);
  }
  const Outcome unknown = RunWith({"--calendar=hijri", "1/1/2000"});
  EXPECT_EQ(unknown.status, kStatusUsageError);
  EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
            "quorvantel: unknown calendar \"hijri\"");
}

// Under Umm al-Qura the first and the last day of the table convert and go
// back to themselves, and the days on either side are refused.
TEST(IcuCalendars, UmmAlQuraTableRoundTripsAtItsEnds) {
  IcuCalendars calendars;
  ASSERT_TRUE(calendars.ok());
  for (const WholeDate& hegira : {WholeDate{1, 1, 1300}, WholeDate{30, 12, 1600}}) {
    const IcuReading miladi = calendars.MiladiOf(IcuCalendar::kUmmAlQura, hegira);
    ASSERT_TRUE(miladi.ok);
    const IcuReading back = calendars.HegiraOf(IcuCalendar::kUmmAlQura, miladi.date);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.date, hegira);
  }
  EXPECT_FALSE(calendars.HegiraOf(IcuCalendar::kUmmAlQura, {11, 11, 1882}).ok);
  EXPECT_FALSE(calendars.HegiraOf(IcuCalendar::kUmmAlQura, {26, 11, 2174}).ok);
  EXPECT_EQ(FindIcuCalendar("civil"), IcuCalendar::kCivil);
  EXPECT_EQ(FindIcuCalendar("islamic"), std::nullopt);
}

}  // namespace
}  // namespace quorvantel::scripting

namespace quorvantel::scripting {
namespace {

// ICU is loaded when the calendars are first made. A library that cannot be
// loaded, or one without ICU's calendar functions, leaves no calendars: the
// options then fail with one line that says why, and no conversion is tried.
TEST(IcuLoading, ALibraryThatIsNotThereOrIsNotIcuLeavesNoCalendars) {
  if (std::string_view(kIcuLibrary).empty()) GTEST_SKIP() << "ICU is linked into the program";
  EXPECT_EQ(std::string_view(kIcuLibrary).substr(0, 14), "libicui18n.so.");
  const struct {
    const char* library;
    const char* problem;  // how the problem begins
    const char* names;    // what it names
  } cases[] = {
      {"libicui18n.so.0.quorvantel-test",
       "ICU could not be loaded: ", "libicui18n.so.0.quorvantel-test"},
      // The C library is there but has no calendars.
      {"libc.so.6", "ICU's calendars are not in ICU's library: ", "ucal_open"},
  };
  for (const auto& refused : cases) {
    IcuCalendars calendars(refused.library);
    EXPECT_FALSE(calendars.ok()) << refused.library;
    const std::string problem = calendars.problem();
    EXPECT_EQ(problem.substr(0, std::string_view(refused.problem).size()), refused.problem)
        << problem;
    EXPECT_NE(problem.find(refused.names), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    EXPECT_FALSE(calendars.HegiraOf(IcuCalendar::kCivil, {15, 3, 2024}).ok);
    EXPECT_FALSE(calendars.MiladiOf(IcuCalendar::kCivil, {5, 9, 1445}).ok);

    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunCalendarLines(std::nullopt, Direction::kToHegira, {"15/3/2024"}, stdin,
                                        out, err, refused.library);
    EXPECT_EQ(status, kStatusSomeFailed);
    EXPECT_EQ(ReadAll(out), "");
    EXPECT_EQ(ReadAll(err), "quorvantel: " + problem + "\n");
    std::fclose(out);
    std::fclose(err);
  }
  // The library the program was built for is the one that loads.
  EXPECT_TRUE(IcuCalendars().ok()) << IcuCalendars().problem();
}

}  // namespace
}  // namespace quorvantel::scripting
