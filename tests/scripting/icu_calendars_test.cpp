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
       "civil=05/09/1445\tastronomical-icu=05/09/1445\t"
       "tabular=05/09/1445\ttabular-thursday=06/09/1445"},
      // The first of Ramadan 1445 everywhere.
      {"11/3/2024",
       "11/03/2024\tMONDAY\tquorvantel=01/09/1445\tumm-al-qura=01/09/1445\t"
       "civil=01/09/1445\tastronomical-icu=01/09/1445\t"
       "tabular=01/09/1445\ttabular-thursday=02/09/1445"},
      {"1/1/2000",
       " 1/01/2000\tSATURDAY\tquorvantel=24/09/1420\tumm-al-qura=24/09/1420\t"
       "civil=24/09/1420\tastronomical-icu=25/09/1420\t"
       "tabular=24/09/1420\ttabular-thursday=25/09/1420"},
      // The reckoning a day ahead of Umm al-Qura, the tabular calendar two.
      {"31/12/2076",
       "31/12/2076\tTHURSDAY\tquorvantel=06/02/1500\tumm-al-qura=05/02/1500\t"
       "civil=04/02/1500\tastronomical-icu=05/02/1500\t"
       "tabular=04/02/1500\ttabular-thursday=05/02/1500"},
      // The first and the last day of ICU's Umm al-Qura table, and the days
      // just outside it, where ICU would give the tabular date.
      {"12/11/1882",
       "12/11/1882\tSUNDAY\tquorvantel=02/01/1300\tumm-al-qura=01/01/1300\t"
       "civil=01/01/1300\tastronomical-icu=02/01/1300\t"
       "tabular=01/01/1300\ttabular-thursday=02/01/1300"},
      {"11/11/1882",
       "11/11/1882\tSATURDAY\tquorvantel=01/01/1300\tumm-al-qura=-\t"
       "civil=29/12/1299\tastronomical-icu=01/01/1300\t"
       "tabular=29/12/1299\ttabular-thursday=01/01/1300"},
      {"25/11/2174",
       "25/11/2174\tFRIDAY\tquorvantel=01/01/1601\tumm-al-qura=30/12/1600\t"
       "civil=30/12/1600\tastronomical-icu=01/01/1601\t"
       "tabular=30/12/1600\ttabular-thursday=01/01/1601"},
      {"26/11/2174",
       "26/11/2174\tSATURDAY\tquorvantel=02/01/1601\tumm-al-qura=-\t"
       "civil=01/01/1601\tastronomical-icu=02/01/1601\t"
       "tabular=01/01/1601\ttabular-thursday=02/01/1601"},
      // Julian calendar before the change, Gregorian after it, in both.
      {"4/10/1582",
       " 4/10/1582\tTHURSDAY\tquorvantel=17/09/990\tumm-al-qura=-\t"
       "civil=16/09/990\tastronomical-icu=18/09/990\t"
       "tabular=16/09/990\ttabular-thursday=17/09/990"},
      {"15/10/1582",
       "15/10/1582\tFRIDAY\tquorvantel=18/09/990\tumm-al-qura=-\t"
       "civil=17/09/990\tastronomical-icu=19/09/990\t"
       "tabular=17/09/990\ttabular-thursday=18/09/990"},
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

TEST(IcuCompare, RefusesWhatTheChosenCalendarRefuses) {
  // The reckoning, chosen by default, takes only real days of its years.
  const Outcome bad =
      RunWith({"--compare", "15/3/2024", "x", "29/2/1900", "1/1/300000", "1.5/1/2000", "1/1/2000"});
  EXPECT_EQ(bad.status, kStatusSomeFailed);
  EXPECT_EQ(bad.err,
            "quorvantel: \"x\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n"
            "quorvantel: \"29/2/1900\": no 29 February in 1900\n"
            "quorvantel: \"1/1/300000\": year 300000 is outside -4713...9999\n"
            "quorvantel: \"1.5/1/2000\": day 1.5 is not a whole number\n");
  EXPECT_EQ(bad.out.substr(0, 11), "15/03/2024\t");
  EXPECT_NE(bad.out.find("\n 1/01/2000\t"), std::string::npos);
  // Leniently, the reckoning converts a fraction of a day; the other
  // calendars take whole days alone.
  EXPECT_EQ(RunWith({"--compare", "--lenient", "1.5/3/2024"}).out,
            "1.5/03/2024\tFRIDAY\tquorvantel=21.5/08/1445\tumm-al-qura=-\tcivil=-\t"
            "astronomical-icu=-\ttabular=-\ttabular-thursday=-\n");
  // With another calendar chosen, its refusals; the reckoning shows "-"
  // on a day out of step.
  const Outcome civil = RunWith({"--compare", "--calendar=civil", "3/12/1469", "30/2/2024"});
  EXPECT_EQ(civil.status, kStatusSomeFailed);
  EXPECT_EQ(civil.out,
            " 3/12/1469\tSUNDAY\tquorvantel=-\tumm-al-qura=-\tcivil=28/05/874\t"
            "astronomical-icu=29/05/874\ttabular=28/05/874\ttabular-thursday=29/05/874\n");
  EXPECT_EQ(civil.err, "quorvantel: \"30/2/2024\": no 30 February in 2024\n");
  // From a Hegira date of the chosen calendar.
  EXPECT_EQ(RunWith({"--compare", "--from-hegira", "--calendar=umm-al-qura", "1/9/1445"}).out,
            "11/03/2024\tMONDAY\tquorvantel=01/09/1445\tumm-al-qura=01/09/1445\t"
            "civil=01/09/1445\tastronomical-icu=01/09/1445\ttabular=01/09/1445\t"
            "tabular-thursday=02/09/1445\n");
  // Given only options, the program compares today.
  const Outcome today = RunWith({"--compare"});
  EXPECT_EQ(today.status, kStatusConverted) << today.err;
  EXPECT_NE(today.out.find("\tquorvantel="), std::string::npos);
}

TEST(IcuCompare, EveryFormatHasItsComparison) {
  const struct {
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {{"--compare", "--format=json", "11/11/1882"},
       R"({"miladi":{"day":11,"month":11,"year":1882},"weekday":"SATURDAY",)"
       R"("calendar":"gregorian","iso":"1882-11-11","hegira":{"quorvantel":{"day":1,"month":1,"year":1300},)"
       R"("umm-al-qura":null,"civil":{"day":29,"month":12,"year":1299},)"
       R"("astronomical-icu":{"day":1,"month":1,"year":1300},)"
       R"("tabular":{"day":29,"month":12,"year":1299},)"
       R"("tabular-thursday":{"day":1,"month":1,"year":1300}}})"
       "\n"},
      {{"--compare", "--format=csv", "--keep-lines", "11/11/1882", "x"},
       "miladi,weekday,calendar,quorvantel,umm-al-qura,civil,astronomical-icu,tabular,"
       "tabular-thursday,error\n"
       "1882-11-11,SATURDAY,gregorian,1300-01-01,,1299-12-29,1300-01-01,1299-12-29,1300-01-01,\n"
       ",,,,,,,,,expected DAY/MONTH/YEAR or YYYY-MM-DD\n"},
      {{"--compare", "--format=iso", "--names=latin", "15/3/2024"},
       "2024-03-15\tal-Jum'ah\tquorvantel=1445-09-05\tumm-al-qura=1445-09-05\t"
       "civil=1445-09-05\tastronomical-icu=1445-09-05\ttabular=1445-09-05\t"
       "tabular-thursday=1445-09-06\n"},
      // A day subtracted: every calendar's date is that of the day before.
      {{"--compare", "--adjust=-1", "12/3/2024"},
       "12/03/2024\tTUESDAY\tquorvantel=01/09/1445\tumm-al-qura=01/09/1445\t"
       "civil=01/09/1445\tastronomical-icu=01/09/1445\ttabular=01/09/1445\t"
       "tabular-thursday=02/09/1445\n"},
  };
  for (const auto& compared : cases) {
    const Outcome run = RunWith(compared.arguments);
    EXPECT_EQ(run.out, compared.out) << compared.arguments[1];
  }
}

TEST(IcuCalendarOption, ConvertsInTheNamedCalendar) {
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"--calendar=umm-al-qura", "31/12/2076"}, "31/12/2076\tTHURSDAY\t05/02/1500\n"},
      {{"--calendar=civil", "31/12/2076"}, "31/12/2076\tTHURSDAY\t04/02/1500\n"},
      {{"--calendar=astronomical-icu", "1/1/2000"}, " 1/01/2000\tSATURDAY\t25/09/1420\n"},
      // From the Hegira date of the calendar to its Miladi date.
      {{"--calendar=umm-al-qura", "--from-hegira", "1/9/1445"}, "11/03/2024\tMONDAY\t01/09/1445\n"},
      // 4 October 1582 (Julian) and the next day, 15 October (Gregorian),
      // both ways.
      {{"--calendar=civil", "4/10/1582", "15/10/1582"},
       " 4/10/1582\tTHURSDAY\t16/09/990\n15/10/1582\tFRIDAY\t17/09/990\n"},
      {{"--calendar=civil", "--from-hegira", "16/9/990", "17/9/990"},
       " 4/10/1582\tTHURSDAY\t16/09/990\n15/10/1582\tFRIDAY\t17/09/990\n"},
      {{"--from-hegira", "--calendar=civil", "29/12/1299"}, "11/11/1882\tSATURDAY\t29/12/1299\n"},
      {{"--from-hegira", "--calendar=umm-al-qura", "1/1/1300", "30/12/1600"},
       "12/11/1882\tSUNDAY\t01/01/1300\n25/11/2174\tFRIDAY\t30/12/1600\n"},
      // Every format and name set, as with the reckoning.
      {{"--calendar=umm-al-qura", "--format=json", "15/3/2024"},
       R"({"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,"year":1445},)"
       R"("weekday":"FRIDAY","month":"Ramadan","calendar":"gregorian","iso":"2024-03-15"})"
       "\n"},
      {{"--calendar=civil", "--format=csv", "--names=latin", "31/12/2076"},
       "miladi,weekday,hegira,month,calendar,error\n"
       "2076-12-31,al-Khamis,1500-02-04,Safar,gregorian,\n"},
      {{"--calendar=tabular", "--format=iso", "1/1/2000"}, "2000-01-01\tSATURDAY\t1420-09-24\n"},
      // A day added: the Hegira date of the day after, and back.
      {{"--calendar=civil", "--adjust=1", "31/12/2076"}, "31/12/2076\tTHURSDAY\t05/02/1500\n"},
      {{"--calendar=civil", "--adjust=1", "--from-hegira", "5/2/1500"},
       "31/12/2076\tTHURSDAY\t05/02/1500\n"},
      // Leniently, fields rolled over: 32 December is 1 January, and the
      // 31st day of a Hegira month of 29 the second of the next.
      {{"--calendar=civil", "--lenient", "32/12/2023"}, " 1/01/2024\tMONDAY\t19/06/1445\n"},
      {{"--calendar=tabular", "--lenient", "--from-hegira", "31/2/1445"},
       "17/09/2023\tSUNDAY\t02/03/1445\n"},
  };
  for (const auto& converted : cases) {
    const Outcome run = RunWith(converted.arguments);
    EXPECT_EQ(run.status, kStatusConverted) << converted.arguments[0] << run.err;
    EXPECT_EQ(run.out, converted.out) << converted.arguments[0] << " " << converted.arguments[1];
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
      {{"--calendar=umm-al-qura", "1/1/1800"},
       "quorvantel: \"1/1/1800\": year 1800 is outside 1882...2174\n"},
      // The tabular calendar gives Safar 29 days.
      {{"--calendar=civil", "--from-hegira", "30/2/1445"},
       "quorvantel: \"30/2/1445\": no such day in that calendar\n"},
      {{"--calendar=tabular", "--from-hegira", "30/2/1445"},
       "quorvantel: \"30/2/1445\": no such day in that calendar\n"},
      // The same messages as the reckoning's for days that do not exist.
      {{"--calendar=civil", "30/2/2024"}, "quorvantel: \"30/2/2024\": no 30 February in 2024\n"},
      {{"--calendar=civil", "10/10/1582"},
       "quorvantel: \"10/10/1582\": no 10 October in 1582: 15 October followed 4 October\n"},
      {{"--calendar=civil", "1.5/3/2024"},
       "quorvantel: \"1.5/3/2024\": day 1.5 is not a whole number\n"},
      {{"--calendar=civil", "--lenient", "1.5/3/2024"},
       "quorvantel: \"1.5/3/2024\": this calendar takes whole dates\n"},
      {{"--calendar=civil", "1/1/0"},
       "quorvantel: \"1/1/0\": no year 0: -1 is the year before 1\n"},
      {{"--calendar=tabular", "1/1/10000"},
       "quorvantel: \"1/1/10000\": year 10000 is outside 1...9999\n"},
      {{"--calendar=tabular", "--from-hegira", "1/5/9666"},
       "quorvantel: \"1/5/9666\": its Miladi day is outside the years 1...9999\n"},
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
            "quorvantel: unknown calendar \"hijri\" (quorvantel, umm-al-qura, civil, "
            "astronomical-icu, tabular, tabular-thursday)");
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

    // Every way to an ICU calendar says so once, and converts nothing; the
    // calendars of the program's own go on without ICU.
    BatchSettings settings;
    settings.icu_library = refused.library;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--compare", "15/3/2024"},
          {"--calendar=civil", "15/3/2024"},
          {"--calendar=umm-al-qura", "--month=3/2024"},
          {"--calendar=civil", "--format=json", "--month=3/2024"}}) {
      const Outcome run = RunWith(arguments, {}, false, settings);
      EXPECT_EQ(run.status, kStatusSomeFailed) << arguments[0];
      EXPECT_EQ(run.out, "") << arguments[0];
      EXPECT_EQ(run.err, "quorvantel: " + problem + "\n") << arguments[0];
    }
    EXPECT_EQ(RunWith({"--calendar=tabular", "15/3/2024"}, {}, false, settings).out,
              "15/03/2024\tFRIDAY\t05/09/1445\n");
  }
  // The library the program was built for is the one that loads.
  EXPECT_TRUE(IcuCalendars().ok()) << IcuCalendars().problem();
}

}  // namespace
}  // namespace quorvantel::scripting
