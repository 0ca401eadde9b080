// The options of the scripting form: the output formats on one small mixed
// input, the name sets, --keep-lines, "today", --adjust and the spellings
// of options.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/names.hpp"
#include "formats/output_format.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/line_conversion.hpp"
#include "scripting/options.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

// Valid dates in both calendars, a refused day and a line that is no date.
constexpr std::string_view kMixedInput = "15/3/2024\n29/2/1900\n1/1/1500\nx\n4/10/1582\n";

TEST(OutputFormats, GiveTheirLinesForAMixedInput) {
  struct Golden {
    std::vector<std::string> options;
    const char* out;
  };
  const Golden goldens[] = {
      {{},
       "15/03/2024\tFRIDAY\t05/09/1445\n"
       " 1/01/1500\tWEDNESDAY\t30/05/905\n"
       " 4/10/1582\tTHURSDAY\t17/09/990\n"},
      {{"--format=text", "--keep-lines"},
       "15/03/2024\tFRIDAY\t05/09/1445\n"
       "\n"
       " 1/01/1500\tWEDNESDAY\t30/05/905\n"
       "\n"
       " 4/10/1582\tTHURSDAY\t17/09/990\n"},
      {{"--format=iso", "--keep-lines"},
       "2024-03-15\tFRIDAY\t1445-09-05\n"
       "\n"
       "1500-01-10\tWEDNESDAY\t0905-05-30\n"
       "\n"
       "1582-10-14\tTHURSDAY\t0990-09-17\n"},
      {{"--format=json"},
       R"({"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,"year":1445},)"
       R"("weekday":"FRIDAY","month":"Ramadan","calendar":"gregorian","iso":"2024-03-15"})"
       "\n"
       R"({"input":"29/2/1900","error":"no 29 February in 1900"})"
       "\n"
       R"({"miladi":{"day":1,"month":1,"year":1500},"hegira":{"day":30,"month":5,"year":905},)"
       R"("weekday":"WEDNESDAY","month":"Jumada al-Ula","calendar":"julian","iso":"1500-01-10"})"
       "\n"
       R"({"input":"x","error":"expected DAY/MONTH/YEAR or YYYY-MM-DD"})"
       "\n"
       R"({"miladi":{"day":4,"month":10,"year":1582},"hegira":{"day":17,"month":9,"year":990},)"
       R"("weekday":"THURSDAY","month":"Ramadan","calendar":"julian","iso":"1582-10-14"})"
       "\n"},
      {{"--format=csv"},
       "miladi,weekday,hegira,month,calendar,error\n"
       "2024-03-15,FRIDAY,1445-09-05,Ramadan,gregorian,\n"
       "1500-01-10,WEDNESDAY,0905-05-30,Jumada al-Ula,julian,\n"
       "1582-10-14,THURSDAY,0990-09-17,Ramadan,julian,\n"},
      {{"--format=csv", "--keep-lines"},
       "miladi,weekday,hegira,month,calendar,error\n"
       "2024-03-15,FRIDAY,1445-09-05,Ramadan,gregorian,\n"
       ",,,,,no 29 February in 1900\n"
       "1500-01-10,WEDNESDAY,0905-05-30,Jumada al-Ula,julian,\n"
       ",,,,,expected DAY/MONTH/YEAR or YYYY-MM-DD\n"
       "1582-10-14,THURSDAY,0990-09-17,Ramadan,julian,\n"},
  };
  for (const Golden& golden : goldens) {
    std::vector<std::string> arguments = golden.options;
    arguments.push_back("-");
    const Outcome run = RunWith(arguments, kMixedInput);
    EXPECT_EQ(run.out, golden.out) << ::testing::PrintToString(golden.options);
    // The refusals are named on standard error whatever the format.
    EXPECT_EQ(run.err,
              "quorvantel: line 2: \"29/2/1900\": no 29 February in 1900\n"
              "quorvantel: line 4: \"x\": expected DAY/MONTH/YEAR or YYYY-MM-DD\n");
    EXPECT_EQ(run.status, kStatusSomeFailed);
  }
}

TEST(OutputFormats, NameMonthsAndWeekdaysFromTheChosenSet) {
  struct Named {
    std::vector<std::string> options;
    const char* out;
  };
  const Named cases[] = {
      {{"--names=latin"}, "15/03/2024\tal-Jum'ah\t05/09/1445\tRamadan\n"},
      {{"--names=form"}, "15/03/2024\tFRIDAY\t05/09/1445\n"},
      {{"--names=arabic"}, "15/03/2024\tالجمعة\t05/09/1445\tرمضان\n"},
      {{"--names=arabic", "--format=iso"}, "2024-03-15\tالجمعة\t1445-09-05\tرمضان\n"},
      {{"--names=latin", "--format=csv"},
       "miladi,weekday,hegira,month,calendar,error\n"
       "2024-03-15,al-Jum'ah,1445-09-05,Ramadan,gregorian,\n"},
      {{"--names=arabic", "--format=json"},
       R"({"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,"year":1445},)"
       R"("weekday":"الجمعة","month":"رمضان","calendar":"gregorian","iso":"2024-03-15"})"
       "\n"},
  };
  for (const Named& c : cases) {
    std::vector<std::string> arguments = c.options;
    arguments.push_back("15/3/2024");
    EXPECT_EQ(RunWith(arguments).out, c.out) << ::testing::PrintToString(c.options);
  }
  // Every month of the year has its name: one day of each Hegira month.
  const Outcome year =
      RunWith({"--names=latin", "--format=csv", "--from-hegira", "1/1/1446", "1/2/1446", "1/3/1446",
               "1/4/1446", "1/5/1446", "1/6/1446", "1/7/1446", "1/8/1446", "1/9/1446", "1/10/1446",
               "1/11/1446", "1/12/1446"});
  std::string months;
  for (std::size_t at = year.out.find('\n'); at != std::string::npos && at + 1 < year.out.size();
       at = year.out.find('\n', at + 1)) {
    const std::size_t fourth = [&] {
      std::size_t comma = at;
      for (int i = 0; i < 3; ++i) comma = year.out.find(',', comma + 1);
      return comma;
    }();
    months += year.out.substr(fourth + 1, year.out.find(',', fourth + 1) - fourth - 1) + ";";
  }
  EXPECT_EQ(months,
            "Muharram;Safar;Rabi' al-Awwal;Rabi' al-Thani;Jumada al-Ula;Jumada al-Akhirah;"
            "Rajab;Sha'ban;Ramadan;Shawwal;Dhu al-Qa'dah;Dhu al-Hijjah;");
}

// Every input line gives one output line with --keep-lines and with json,
// also a line too long to read and a Hegira date with several days.
TEST(OutputFormats, KeepOneLinePerInputLine) {
  BatchSettings settings;
  settings.longest_line = 16;
  const std::string input = "15/3/2024\n" + std::string(40, '1') + "\n29/2/1900\n";
  const Outcome text = RunWith({"--keep-lines", "-"}, input, false, settings);
  EXPECT_EQ(text.out, "15/03/2024\tFRIDAY\t05/09/1445\n\n\n");
  const Outcome json = RunWith({"--format=json", "-"}, input, false, settings);
  EXPECT_EQ(
      json.out,
      R"({"miladi":{"day":15,"month":3,"year":2024},"hegira":{"day":5,"month":9,"year":1445},)"
      R"("weekday":"FRIDAY","month":"Ramadan","calendar":"gregorian","iso":"2024-03-15"})"
      "\n"
      R"({"input":"","error":"40 bytes: longer than 16 bytes, skipped"})"
      "\n"
      R"({"input":"29/2/1900","error":"no 29 February in 1900"})"
      "\n");
  // Text that is not UTF-8 and controls still make a JSON string.
  EXPECT_EQ(RunWith({"--format=json", "a\x01\xff\"\\\xc2\x9b\xe2\x80\xae\xd8\xb1"}).out,
            R"({"input":"a\u0001\ufffd\"\\\u009b\u202e)"
            "\xd8\xb1"
            R"(","error":"expected DAY/MONTH/YEAR or YYYY-MM-DD"})"
            "\n");
  // Format characters as escapes, beyond the first plane as surrogate
  // pairs: a zero-width space, a byte-order mark, a tag character.
  EXPECT_EQ(
      RunWith({"--format=json", "\xe2\x80\x8b\xef\xbb\xbf\xf3\xa0\x80\x81"}).out,
      R"({"input":"\u200b\ufeff\udb40\udc01","error":"expected DAY/MONTH/YEAR or YYYY-MM-DD"})"
      "\n");
}

// Leniently read dates keep their fractions and far years as numbers; a
// value that is no real day gets no ISO text but its fields as entered.
TEST(OutputFormats, WriteLenientValuesAsNumbers) {
  EXPECT_EQ(RunWith({"--lenient", "--format=iso", "1.5/1/-44"}).out,
            "1.5/1/-44\tMONDAY\t11.5/1/-686\n");
  EXPECT_EQ(RunWith({"--lenient", "--format=iso", "32/1/2024", "1/13/2024", "1/1/0"}).out,
            "32/1/2024\tTHURSDAY\t1445-07-21\n"
            "1/13/2024\tWEDNESDAY\t1446-07-02\n"
            "1/1/0\tTHURSDAY\t-0642-05-06\n");
  EXPECT_EQ(RunWith({"--lenient", "--format=csv", "32/1/2024"}).out,
            "miladi,weekday,hegira,month,calendar,error\n"
            "32/1/2024,THURSDAY,1445-07-21,Rajab,gregorian,\n");
  EXPECT_EQ(RunWith({"--lenient", "--format=json", "1.5/1/-44"}).out,
            R"({"miladi":{"day":1.5,"month":1,"year":-44},"hegira":{"day":11.5,"month":1,)"
            R"("year":-686},"weekday":"MONDAY","month":"Muharram","calendar":"julian","iso":null})"
            "\n");
}

// The ISO texts name the day as ISO 8601 does: proleptic Gregorian, the
// year astronomical, four digits and a sign beyond them.
TEST(OutputFormats, WriteMiladiDaysInIso8601) {
  EXPECT_EQ(RunWith({"--format=iso", "4/10/1582", "15/10/1582", "1/1/1", "31/12/-1", "1/1/-4713",
                     "31/12/9999"})
                .out,
            "1582-10-14\tTHURSDAY\t0990-09-17\n"
            "1582-10-15\tFRIDAY\t0990-09-18\n"
            "0000-12-30\tSATURDAY\t-0641-05-18\n"
            "0000-12-29\tFRIDAY\t-0641-05-17\n"
            "-4713-11-24\tMONDAY\t-5499-08-20\n"
            "9999-12-31\tFRIDAY\t9666-03-29\n");
}

// Also as this evening (--after-sunset), both ways.
TEST(Today, IsTheLocalCalendarDayAndWhatOnlyOptionsConvert) {
  for (const std::string option : {"--format=iso", "--after-sunset"}) {
    bool checked = false;
    for (int attempt = 0; attempt < 3 && !checked; ++attempt) {
      const engine::MiladiDate before = LocalToday();
      const std::string date = std::to_string(static_cast<int>(before.day)) + "/" +
                               std::to_string(static_cast<int>(before.month)) + "/" +
                               std::to_string(static_cast<int>(before.year));
      const Outcome dated = RunWith({option, date});
      const Outcome today = RunWith({option, "today"});
      const Outcome options_only = RunWith({option});
      const Outcome from_stdin = RunWith({option, "-"}, " today \n");
      const Outcome reverse = RunWith({option, "--from-hegira", "today"});
      if (!SameDate(before, LocalToday())) continue;  // midnight passed: again
      checked = true;
      ASSERT_EQ(dated.status, kStatusConverted) << dated.err;
      EXPECT_EQ(today.out, dated.out) << option;
      EXPECT_EQ(options_only.out, dated.out) << option;
      EXPECT_EQ(from_stdin.out, dated.out) << option;
      // Today is among the Miladi days of today's Hegira date.
      EXPECT_NE(reverse.out.find(dated.out), std::string::npos) << reverse.out;
    }
    EXPECT_TRUE(checked) << option << ": the day changed during every attempt";
  }
}

ConversionSettings Adjusted(Direction direction, int adjust) {
  ConversionSettings settings(direction);
  settings.adjust = adjust;
  return settings;
}

engine::MiladiDate AsDate(const CivilDay& day) {
  return {static_cast<engine::Real>(day.day), static_cast<engine::Real>(day.month),
          static_cast<engine::Real>(day.year)};
}

// A calendar N days late gives each day the Hegira date the day N days
// before has unadjusted, keeps the day's own weekday, and its reverse
// conversion finds the day again. With --after-sunset each day is its
// evening and takes the date of the day after too, and the reverse finds
// every day but the last of the range, whose day after is not taken.
TEST(Adjust, ShiftsTheHegiraCalendarAndComesBackThroughTheReverse) {
  // Two months at each end of the range, around the reform and now.
  const CivilDay starts[] = {{1, 1, kFirstYear}, {20, 9, 1582}, {1, 12, 2023}, {1, 11, kLastYear}};
  const int last = engine::DaysFromMiladi({31, 12, kLastYear});
  LineConverter plain;
  for (const bool evening : {false, true}) {
    for (int adjust = -kMostAdjust; adjust <= kMostAdjust; ++adjust) {
      ConversionSettings settings = Adjusted(Direction::kToHegira, adjust);
      settings.after_sunset = evening;
      LineConverter converter(settings);
      for (const CivilDay& start : starts) {
        CivilDay day = start;
        for (int step = 0; step < 61; ++step, day = ShiftDays(day, 1)) {
          const engine::Conversion shifted = converter.ToHegira(AsDate(day));
          const engine::Conversion unshifted = plain.ToHegira(AsDate(day));
          const engine::Conversion source =
              plain.ToHegira(AsDate(ShiftDays(day, adjust + (evening ? 1 : 0))));
          ASSERT_TRUE(SameDate(shifted.hegira, source.hegira)) << day.day << "/" << day.month;
          ASSERT_EQ(shifted.weekday, unshifted.weekday);
          ASSERT_TRUE(SameDate(shifted.miladi, AsDate(day)));
          const std::vector<engine::Conversion> back = converter.FromHegira(shifted.hegira);
          bool found = false;
          for (const engine::Conversion& match : back) {
            found = found || SameDate(match.miladi, AsDate(day));
            EXPECT_TRUE(SameDate(match.hegira, shifted.hegira));
            EXPECT_EQ(match.weekday, plain.ToHegira(match.miladi).weekday);
          }
          ASSERT_EQ(found, !(evening && engine::DaysFromMiladi(day) == last))
              << day.day << "/" << day.month << "/" << day.year << " adjust " << adjust
              << (evening ? " evening" : "");
        }
      }
    }
  }
  // --adjust=N adds N days to the Hegira date: 15 March 2024 (5 Ramadan
  // unadjusted) gets the date of the 16th, 6 Ramadan, with +1, and that of
  // the 14th with -1, keeping its own weekday.
  EXPECT_EQ(RunWith({"15/3/2024", "16/3/2024", "14/3/2024"}).out,
            "15/03/2024\tFRIDAY\t05/09/1445\n16/03/2024\tSATURDAY\t06/09/1445\n"
            "14/03/2024\tTHURSDAY\t04/09/1445\n");
  EXPECT_EQ(RunWith({"--adjust=1", "15/3/2024"}).out, "15/03/2024\tFRIDAY\t06/09/1445\n");
  EXPECT_EQ(RunWith({"--adjust", "-1", "15/3/2024"}).out, "15/03/2024\tFRIDAY\t04/09/1445\n");
  EXPECT_EQ(RunWith({"--adjust=+1", "--from-hegira", "6/9/1445"}).out,
            "15/03/2024\tFRIDAY\t06/09/1445\n");
}

TEST(OptionSpellings, MeanTheSameInEveryForm) {
  const std::string json = RunWith({"--format=json", "15/3/2024"}).out;
  // Makes sure the reference really is JSON, since the spellings could otherwise agree on the same
  // wrong output.
  ASSERT_EQ(json.front(), '{');
  EXPECT_EQ(RunWith({"--format", "json", "15/3/2024"}).out, json);
  EXPECT_EQ(RunWith({"15/3/2024", "--format", "json"}).out, json);
  EXPECT_EQ(RunWith({"-h"}).out, RunWith({"--help"}).out);
  EXPECT_EQ(RunWith({"--adjust=-2", "1/1/2000"}).out, RunWith({"--adjust", "-2", "1/1/2000"}).out);
  // A value that looks like an option is still the option's value.
  EXPECT_EQ(RunWith({"--format", "--lenient"}).err.rfind("quorvantel: unknown format", 0), 0u);
}

TEST(OptionSpellings, TheHelpFitsOneScreenAndNamesEveryOption) {
  const std::string help = RunWith({"--help"}).out;
  EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 24);
  for (const char* option : {"--help", "--version", "--from-hegira", "--format=", "--names=",
                             "--keep-lines", "--lenient", "--adjust=", "--after-sunset"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  for (const std::string_view line : {std::string_view(help)}) {
    std::size_t start = 0;
    while (start < line.size()) {
      const std::size_t end = line.find('\n', start);
      EXPECT_LE(end - start, 80u) << line.substr(start, end - start);
      start = end + 1;
    }
  }
}

// --choices lists the values of an option from where they are defined; the
// help and the completion read the same lists.
TEST(Choices, ListTheValuesWhereTheyAreDefined) {
  const auto lines = [](const std::vector<std::string_view>& names) {
    std::string text;
    for (const std::string_view name : names) text += std::string(name) + '\n';
    return text;
  };
  const struct {
    const char* option;
    std::string listed;
  } cases[] = {
      {"names", lines(formats::NameSetNames())},
      {"digits", lines(formats::DigitSetNames())},
      {"format", lines(formats::OutputFormatNames())},
      {"adjust", "-3\n-2\n-1\n0\n1\n2\n3\n"},
      {"calendar", "quorvantel\numm-al-qura\ncivil\nastronomical-icu\ntabular\ntabular-thursday\n"},
  };
  for (const auto& entry : cases) {
    const Outcome run = RunWith({std::string("--choices=") + entry.option});
    EXPECT_EQ(run.status, kStatusConverted) << entry.option;
    EXPECT_EQ(run.out, entry.listed) << entry.option;
    EXPECT_EQ(run.err, "") << entry.option;
  }
  // Every value listed is taken by its option.
  for (const std::string_view name : formats::NameSetNames()) {
    EXPECT_EQ(RunWith({"--names=" + std::string(name), "15/3/2024"}).status, kStatusConverted);
  }

  const std::string help = RunWith({"--help"}).out;
  EXPECT_NE(
      help.find("--names=NAMES     form (default), latin or arabic month and weekday names\n"),
      std::string::npos)
      << help;
  EXPECT_NE(help.find("--format=FORMAT   text (default), iso, json or csv\n"), std::string::npos);
  EXPECT_NE(help.find("--calendar=NAME   quorvantel (default) or another: --choices=calendar\n"),
            std::string::npos);
}

TEST(Choices, ListEveryOptionOfTheHelp) {
  const Outcome run = RunWith({"--choices", "options"});
  ASSERT_EQ(run.status, kStatusConverted);
  const std::string help = RunWith({"--help"}).out;
  std::size_t start = 0;
  int listed = 0;
  while (start < run.out.size()) {
    const std::size_t end = run.out.find('\n', start);
    const std::string option = run.out.substr(start, end - start);
    // "--format=" stands in the help as "--format=FORMAT".
    EXPECT_NE(help.find(" " + option), std::string::npos) << option;
    if (option.rfind("--", 0) == 0) ++listed;
    start = end + 1;
  }
  // One line of the help for each long option: "  -h, --help", "      --version".
  int help_lines = 0;
  for (std::size_t at = 0; at != std::string::npos && at < help.size();) {
    if (help.compare(at, 2, "  ") == 0 && help.find("--", at) == at + 6) ++help_lines;
    at = help.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  EXPECT_EQ(listed, help_lines);
  EXPECT_NE(run.out.find("-h\n--help\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n--names=\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n--lenient\n"), std::string::npos);
}

TEST(Choices, RefuseAnOptionWithoutAList) {
  for (const char* option : {"--choices=lenient", "--choices=zz", "--choices="}) {
    const Outcome run = RunWith({option});
    EXPECT_EQ(run.status, kStatusUsageError) << option;
    EXPECT_EQ(run.out, "") << option;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              "quorvantel: --choices \"" + std::string(option).substr(10) +
                  "\": no list of values (options, format, names, digits, adjust, calendar)\n")
        << option;
  }
}

TEST(OptionHelp, LinesPastTheWidthGoOnUnderTheirText) {
  const std::string indent(kHelpColumn, ' ');
  const std::string long_text =
      "form (default), latin, arabic, french or turkish month and weekday names";
  const struct {
    std::string left;
    std::string text;
    std::string line;
  } cases[] = {
      {"      --lenient", "read DATEs", "      --lenient         read DATEs\n"},
      // Exactly as wide as a line: kept whole.
      {"  -x", std::string(kHelpWidth - kHelpColumn, 'a'),
       "  -x" + std::string(kHelpColumn - 4, ' ') + std::string(kHelpWidth - kHelpColumn, 'a') +
           "\n"},
      {"      --names=NAMES", long_text,
       "      --names=NAMES     form (default), latin, arabic, french or turkish month\n" + indent +
           "and weekday names\n"},
      // A longer option name moves the text to two blanks after it.
      {"      --month-hegira=MONTH/YEAR", "a Hegira month as a grid with its Miladi days",
       "      --month-hegira=MONTH/YEAR  a Hegira month as a grid with its Miladi days\n"},
      {"      --month-hegira=MONTH/YEAR", long_text,
       "      --month-hegira=MONTH/YEAR  form (default), latin, arabic, french or\n" + indent +
           "turkish month and weekday names\n"},
      // A word longer than the room left is not broken.
      {"  -x", std::string(100, 'b'),
       "  -x" + std::string(kHelpColumn - 4, ' ') + std::string(100, 'b') + "\n"},
  };
  for (const auto& entry : cases) {
    std::string help;
    AppendHelpLine(help, entry.left, entry.text);
    EXPECT_EQ(help, entry.line) << entry.left;
  }
}

}  // namespace
}  // namespace quorvantel::scripting
