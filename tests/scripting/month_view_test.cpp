#include "scripting/month_view.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "formats/names.hpp"
#include "scripting/command_line.hpp"
#include "scripting/run_command_line.hpp"
#include "support/pseudo_terminal.hpp"

namespace quorvantel::scripting {
namespace {

// March 2024: 1 March is a Friday; the reckoning begins Ramadan 1445 on
// Monday 11 March (as ICU's Umm al-Qura calendar does).
constexpr std::string_view kMarch2024 =
    "                   March 2024\n"
    "             Sha'ban - Ramadan 1445\n"
    "Su     Mo     Tu     We     Th     Fr     Sa\n"
    "                                    1 21   2 22\n"
    " 3 23   4 24   5 25   6 26   7 27   8 28   9 29\n"
    "10 30  11  1* 12  2  13  3  14  4  15  5  16  6\n"
    "17  7  18  8  19  9  20 10  21 11  22 12  23 13\n"
    "24 14  25 15  26 16  27 17  28 18  29 19  30 20\n"
    "31 21\n"
    "* 1 Ramadan 1445 = 11 March 2024 (Start of Ramadan)\n";

// Ramadan 1445 of the reckoning: 11 March to 8 April 2024, 29 days.
constexpr std::string_view kRamadan1445 =
    "                  Ramadan 1445\n"
    "               March - April 2024\n"
    "Su     Mo     Tu     We     Th     Fr     Sa\n"
    "        1 11+  2 12   3 13   4 14   5 15   6 16\n"
    " 7 17   8 18   9 19  10 20  11 21  12 22  13 23\n"
    "14 24  15 25  16 26  17 27  18 28  19 29  20 30\n"
    "21 31  22  1* 23  2  24  3  25  4  26  5  27  6\n"
    "28  7  29  8\n"
    "+ 1 Ramadan 1445 = 11 March 2024 (Start of Ramadan)\n"
    "* 1 April 2024 = 22 Ramadan 1445\n";

// Uses EXPECT because googletest's ASSERT macros return without a value and do not compile in a
// function that returns a string.
std::string Grid(MonthKind kind, std::string_view month, const MonthViewSettings& settings = {}) {
  const MonthView view = MakeMonthView(kind, month, settings);
  EXPECT_TRUE(view.ok) << month << ": " << view.reason;
  return view.text;
}

// Each column is seven characters wide, with the Miladi day first in the cell. 1 March 2024 is a
// Friday, the sixth column, so five empty columns, 35 characters, come before its cell.
TEST(MonthView, MiladiMonthWithTheHegiraMonthThatBeginsInIt) {
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024"), kMarch2024);
  // Today is shown only where highlighting is on.
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", {WholeDate{15, 3, 2024}, false}), kMarch2024);
}

TEST(MonthView, HegiraMonthWithTheMiladiMonthThatBeginsInIt) {
  EXPECT_EQ(Grid(MonthKind::kHegira, "9/1445"), kRamadan1445);
}

TEST(MonthView, HighlightsTodayAloneInReverseVideo) {
  // The expected text is the plain grid with two codes put round one cell, reverse video on and
  // off, so the test also fails if any other character moves.
  std::string expected(kMarch2024);
  const std::string cell = "15  5";
  expected.replace(expected.find(cell), cell.size(), "\x1b[7m15  5\x1b[27m");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", {WholeDate{15, 3, 2024}, true}), expected);

  // The first day of Ramadan keeps its mark after the highlight.
  std::string first(kMarch2024);
  // The replaced text includes the star, which is put back after the closing code: the highlight
  // covers the two day numbers alone.
  first.replace(first.find("11  1*"), 6, "\x1b[7m11  1\x1b[27m*");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", {WholeDate{11, 3, 2024}, true}), first);

  // Today in another month, or the same day of another year: nothing shown.
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", {WholeDate{15, 4, 2024}, true}), kMarch2024);
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", {WholeDate{15, 3, 2023}, true}), kMarch2024);

  // In the Hegira view today is found by its Miladi date.
  std::string hegira(kRamadan1445);
  hegira.replace(hegira.find(" 5 15"), 5, "\x1b[7m 5 15\x1b[27m");
  EXPECT_EQ(Grid(MonthKind::kHegira, "9/1445", {WholeDate{15, 3, 2024}, true}), hegira);
}

TEST(MonthView, OctoberOf1582GoesFromTheJulianFourthToTheGregorianFifteenth) {
  // Thursday 4 October is followed by Friday 15 October in the same week.
  EXPECT_EQ(Grid(MonthKind::kMiladi, "10/1582"),
            "                  October 1582\n"
            "             Ramadan - Shawwal 990\n"
            "Su     Mo     Tu     We     Th     Fr     Sa\n"
            "        1 14   2 15   3 16   4 17  15 18  16 19\n"
            "17 20  18 21  19 22  20 23  21 24  22 25  23 26\n"
            "24 27  25 28  26 29  27  1* 28  2  29  3  30  4\n"
            "31  5\n"
            "* 1 Shawwal 990 = 27 October 1582 (Eid al-Fitr)\n");
}

TEST(MonthView, MonthsAcrossTheYearNameBothYears) {
  const std::string grid = Grid(MonthKind::kHegira, "1/1446");
  // The inner find gives the end of the first line and the outer one the end of the second, so the
  // two heading lines are compared, newlines included.
  EXPECT_EQ(grid.substr(0, grid.find('\n', grid.find('\n') + 1) + 1),
            "                 Muharram 1446\n"
            "               July - August 2024\n");
  const std::string december = Grid(MonthKind::kMiladi, "12/2024");
  EXPECT_NE(december.find("\n         Jumada al-Akhirah - Rajab 1446\n"), std::string::npos)
      << december;
  // July 2024 begins in 1445 and ends in 1446, so each Hegira month carries its own year; December
  // 2024 lies within 1446, which is written once.
  const std::string june = Grid(MonthKind::kMiladi, "7/2024");
  EXPECT_NE(june.find(" Dhu al-Hijjah 1445 - Muharram 1446\n"), std::string::npos) << june;
}

TEST(MonthView, NamesMonthsAndWeekdayHeadsFromTheChosenSet) {
  MonthViewSettings arabic;
  arabic.names = formats::FindNameSet("arabic");
  ASSERT_NE(arabic.names, nullptr);
  // Centred by characters, not by the bytes of their UTF-8; the days as
  // with any set.
  std::string in_arabic(kMarch2024);
  const auto replace = [&](std::string_view from, std::string_view to) {
    in_arabic.replace(in_arabic.find(from), from.size(), to);
  };
  replace("                   March 2024\n", "                   مارس 2024\n");
  replace("             Sha'ban - Ramadan 1445\n", "               شعبان - رمضان 1445\n");
  replace("Su     Mo     Tu     We     Th     Fr     Sa\n",
          "ح      ن      ث      ر      خ      ج      س\n");
  replace("* 1 Ramadan 1445 = 11 March 2024 (Start of Ramadan)\n",
          "* 1 رمضان 1445 = 11 مارس 2024 (أول رمضان)\n");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", arabic), in_arabic);

  MonthViewSettings latin;
  latin.names = formats::FindNameSet("latin");
  ASSERT_NE(latin.names, nullptr);
  std::string expected(kRamadan1445);
  expected.replace(expected.find("Su     Mo     Tu     We     Th     Fr     Sa"), 44,
                   "Ah     It     Th     Ar     Kh     Ju     Sa");
  expected.replace(expected.find("(Start of Ramadan)"), 18, "(Awwal Ramadan)");
  EXPECT_EQ(Grid(MonthKind::kHegira, "9/1445", latin), expected);

  // The form's set is the default.
  MonthViewSettings form;
  form.names = formats::FindNameSet("form");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", form), kMarch2024);

  // The command line hands --names to the month view.
  EXPECT_EQ(RunWith({"--names=arabic", "--month", "3/2024"}).out,
            Grid(MonthKind::kMiladi, "3/2024", arabic));
  EXPECT_EQ(RunWith({"--month-hegira=9/1445", "--names", "latin"}).out, expected);
}

TEST(MonthView, RefusesWhatIsNotAMonthOfTheCoveredYears) {
  const struct {
    MonthKind kind;
    const char* text;
    std::string_view reason;
  } cases[] = {
      {MonthKind::kMiladi, "13/2024", "not a month: give MONTH/YEAR, the month 1 to 12"},
      {MonthKind::kMiladi, "0/2024", "not a month: give MONTH/YEAR, the month 1 to 12"},
      {MonthKind::kMiladi, "2.5/2024", "not a month: give MONTH/YEAR, the month 1 to 12"},
      {MonthKind::kMiladi, "3/2024/1", "not a month: give MONTH/YEAR, the month 1 to 12"},
      {MonthKind::kMiladi, "2024", "not a month: give MONTH/YEAR, the month 1 to 12"},
      {MonthKind::kMiladi, "x/2024", "Redo from start"},
      {MonthKind::kMiladi, "3/1E99", "Overflow"},
      {MonthKind::kMiladi, "3/0", "the month view covers the Miladi years 1 to 9999"},
      {MonthKind::kMiladi, "1/10000", "the month view covers the Miladi years 1 to 9999"},
      // Rabi' al-Thani 9666 begins on 1 January 10000.
      {MonthKind::kHegira, "4/9666", "the month view covers the Miladi years 1 to 9999"},
  };
  for (const auto& refused : cases) {
    const MonthView view = MakeMonthView(refused.kind, refused.text, {});
    EXPECT_FALSE(view.ok) << refused.text;
    EXPECT_EQ(view.reason, refused.reason) << refused.text;
  }
  // The reckoning's days out of step are shown only leniently; a Miladi
  // month shows them marked, a Hegira month next to them is refused.
  MonthViewSettings lenient;
  lenient.lenient = true;
  EXPECT_TRUE(MakeMonthView(MonthKind::kMiladi, "12/9999", {}).ok);
  EXPECT_TRUE(MakeMonthView(MonthKind::kHegira, "3/9666", {}).ok);
  EXPECT_TRUE(MakeMonthView(MonthKind::kHegira, "2/2361", lenient).ok);
  const MonthView unsound = MakeMonthView(MonthKind::kHegira, "2/2361", {});
  EXPECT_FALSE(unsound.ok);
  EXPECT_EQ(unsound.reason,
            "the reckoning gives 01/02/2361, out of step with 30/01/2361 of 7/5/2912; --lenient "
            "shows it");
}

// In May 2912 the reckoning gives 2 Safar on the 8th and 1 Safar on the
// 9th, 31 days after 1 Muharram: both days are marked as refused, with what
// the reckoning gives, none shown as an ordinary day; leniently the
// reckoning's days are shown as they come.
TEST(MonthView, NeverShowsARefusedDayAsAnOrdinaryDay) {
  EXPECT_EQ(Grid(MonthKind::kMiladi, "5/2912"),
            "                    May 2912\n"
            "             Muharram - Safar 2361\n"
            "Su     Mo     Tu     We     Th     Fr     Sa\n"
            " 1 24   2 25   3 26   4 27   5 28   6 29   7 30\n"
            " 8 --   9 --  10  2  11  3  12  4  13  5  14  6\n"
            "15  7  16  8  17  9  18 10  19 11  20 12  21 13\n"
            "22 14  23 15  24 16  25 17  26 18  27 19  28 20\n"
            "29 21  30 22  31 23\n"
            "-- the reckoning gives 02/02/2361, out of step with 30/01/2361 the day before; "
            "--lenient shows it\n"
            "-- the reckoning gives 01/02/2361, out of step with 30/01/2361 of 7/5/2912; "
            "--lenient shows it\n");
  MonthViewSettings lenient;
  lenient.lenient = true;
  const std::string shown = Grid(MonthKind::kMiladi, "5/2912", lenient);
  EXPECT_EQ(shown.find("--"), std::string::npos) << shown;
  // The months next to the days out of step are shown whole, and the days
  // around them in their own month.
  EXPECT_EQ(Grid(MonthKind::kMiladi, "11/1469").find("--"), std::string::npos);
  EXPECT_EQ(Grid(MonthKind::kMiladi, "6/2912").find("--"), std::string::npos);
  EXPECT_NE(Grid(MonthKind::kMiladi, "12/1469").find("\n 3 --   4 --   5  1*"), std::string::npos);
  // ICU's Umm al-Qura table ends on 25 November 2174.
  MonthViewSettings umm_al_qura;
  umm_al_qura.calendar = FindCalendar("umm-al-qura");
  const std::string end_of_table = Grid(MonthKind::kMiladi, "11/2174", umm_al_qura);
  EXPECT_NE(end_of_table.find("25 30  26 --"), std::string::npos) << end_of_table;
  EXPECT_NE(end_of_table.find("\n-- outside ICU's Umm al-Qura table"), std::string::npos)
      << end_of_table;
}

// --adjust shifts every Hegira day of the grid; another calendar gives its
// own days, both ways.
TEST(MonthView, FollowsTheAdjustmentAndTheCalendar) {
  // A day subtracted from every Hegira date: a calendar a day late.
  MonthViewSettings late;
  late.adjust = -1;
  std::string march(kMarch2024);
  const auto replace = [](std::string& text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // Every week of the grid and its legend.
  const std::string_view weeks = kMarch2024.substr(kMarch2024.find("Sa\n") + 3);
  replace(march, weeks,
          "                                    1 20   2 21\n"
          " 3 22   4 23   5 24   6 25   7 26   8 27   9 28\n"
          "10 29  11 30  12  1* 13  2  14  3  15  4  16  5\n"
          "17  6  18  7  19  8  20  9  21 10  22 11  23 12\n"
          "24 13  25 14  26 15  27 16  28 17  29 18  30 19\n"
          "31 20\n"
          "* 1 Ramadan 1445 = 12 March 2024 (Start of Ramadan)\n");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", late), march);
  // The Hegira month a day late: the same days, each a day later.
  const std::string ramadan = Grid(MonthKind::kHegira, "9/1445", late);
  EXPECT_NE(ramadan.find("\n               1 12+  2 13   3 14   4 15   5 16\n"), std::string::npos)
      << ramadan;

  MonthViewSettings civil;
  civil.calendar = FindCalendar("civil");
  MonthViewSettings tabular;
  tabular.calendar = FindCalendar("tabular");
  MonthViewSettings umm_al_qura;
  umm_al_qura.calendar = FindCalendar("umm-al-qura");
  // Umm al-Qura begins Ramadan 1445 on 11 March too, after a Sha'ban of 29
  // days; the tabular calendar, ICU's and ours alike, as well.
  std::string uqm(kMarch2024);
  replace(uqm,
          "                                    1 21   2 22\n"
          " 3 23   4 24   5 25   6 26   7 27   8 28   9 29\n"
          "10 30  ",
          "                                    1 20   2 21\n"
          " 3 22   4 23   5 24   6 25   7 26   8 27   9 28\n"
          "10 29  ");
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", umm_al_qura), uqm);
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", tabular), uqm);
  EXPECT_EQ(Grid(MonthKind::kMiladi, "3/2024", civil), Grid(MonthKind::kMiladi, "3/2024", tabular));
  EXPECT_EQ(Grid(MonthKind::kHegira, "2/1445", civil), Grid(MonthKind::kHegira, "2/1445", tabular));
  const std::string safar = Grid(MonthKind::kHegira, "2/1445", tabular);
  EXPECT_NE(safar.find("29 15\n"), std::string::npos) << safar;
  EXPECT_EQ(MakeMonthDays(MonthKind::kHegira, "2/1445", tabular).days.size(), 29u);
}

// The environment variables a test sets, put back as they were.
class ScopedVariable {
 public:
  // The old value is copied before the change, since setenv and unsetenv may invalidate the
  // pointer getenv gave. A null value unsets the variable, which is not the same as setting it to
  // an empty string.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // No old value means the variable did not exist, so it is removed again rather than left empty.
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(MonthViewSettings, HighlightOnlyOnATerminalWithoutNoColour) {
  testing::PseudoTerminal terminal(25, 80);
  ASSERT_TRUE(terminal.opened());
  std::FILE* on_terminal = ::fdopen(::dup(terminal.slave()), "w");
  ASSERT_NE(on_terminal, nullptr);
  std::FILE* in_file = std::tmpfile();
  ASSERT_NE(in_file, nullptr);
  {
    const ScopedVariable term("TERM", "xterm");
    const ScopedVariable no_colour("NO_COLOR", nullptr);
    EXPECT_TRUE(MonthViewSettingsFor(on_terminal).highlight);
    EXPECT_FALSE(MonthViewSettingsFor(in_file).highlight);
  }
  for (const auto& [term_value, no_colour_value] :
       {std::pair<const char*, const char*>{"xterm", "1"},
        {"xterm", ""},
        {"dumb", nullptr},
        {nullptr, nullptr}}) {
    const ScopedVariable term("TERM", term_value);
    const ScopedVariable no_colour("NO_COLOR", no_colour_value);
    EXPECT_FALSE(MonthViewSettingsFor(on_terminal).highlight)
        << (term_value ? term_value : "(no TERM)")
        << " NO_COLOR=" << (no_colour_value ? no_colour_value : "(unset)");
  }
  // Today comes from the clock.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_NE(localtime_r(&now, &local), nullptr);
  const std::optional<WholeDate> today = MonthViewSettingsFor(in_file).today;
  ASSERT_TRUE(today);
  EXPECT_EQ(today->month, local.tm_mon + 1);
  EXPECT_EQ(today->year, local.tm_year + 1900);
  std::fclose(on_terminal);
  std::fclose(in_file);
}

// Runs `quorvantel --month MONTH/YEAR` with its output on `out`.
int RunMonth(const std::string& month, std::FILE* out, std::FILE* err) {
  std::vector<std::string> arguments = {"quorvantel", "--month", month};
  std::vector<char*> argv = ArgvOf(arguments);
  return RunCommandLine(static_cast<int>(arguments.size()), argv.data(), stdin, out, err);
}

// Everything the master side of `terminal` shows until `end` has come, or
// until the deadline.
std::string ReadUntil(const testing::PseudoTerminal& terminal, std::string_view end) {
  std::string seen;
  // A steady clock keeps a change of the system time from altering the wait. At the deadline the
  // text so far is returned, perhaps without `end`, so the caller has to check.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (seen.find(end) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal.master(), POLLIN, 0};
    // The wait is at most 100 ms, so the deadline is looked at again even when nothing arrives. A
    // timeout and an interrupted poll both go round again.
    if (::poll(&ready, 1, 100) <= 0) continue;
    char block[4096];
    const ssize_t got = ::read(terminal.master(), block, sizeof block);
    if (got <= 0) break;
    seen.append(block, static_cast<std::size_t>(got));
  }
  return seen;
}

TEST(MonthViewCommand, TodayIsHighlightedOnATerminalAndNeverInAFile) {
  const ScopedVariable term("TERM", "xterm");
  const ScopedVariable no_colour("NO_COLOR", nullptr);
  // The month of today, asked again should the day change meanwhile.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<WholeDate> today = MonthViewSettingsFor(stdin).today;
    ASSERT_TRUE(today);
    const std::string month = std::to_string(today->month) + "/" + std::to_string(today->year);

    std::FILE* file = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_EQ(RunMonth(month, file, err), kStatusConverted);
    std::rewind(file);
    std::string in_file(8192, '\0');
    in_file.resize(std::fread(in_file.data(), 1, in_file.size(), file));
    std::fclose(file);
    std::fclose(err);
    EXPECT_EQ(in_file.find('\x1b'), std::string::npos) << in_file;
    EXPECT_NE(in_file.find("Su     Mo"), std::string::npos) << in_file;

    testing::PseudoTerminal terminal(25, 80);
    ASSERT_TRUE(terminal.opened());
    std::FILE* on_terminal = ::fdopen(::dup(terminal.slave()), "w");
    ASSERT_NE(on_terminal, nullptr);
    std::FILE* terminal_err = std::tmpfile();
    ASSERT_EQ(RunMonth(month, on_terminal, terminal_err), kStatusConverted);
    // Closing flushes what the stream still buffers, so the whole grid has been written before it
    // is read back.
    std::fclose(on_terminal);
    std::fclose(terminal_err);
    // The legend's last line ends the output; without any, the grid's.
    const std::string shown = ReadUntil(terminal, "\x1b[27m");
    // If the day has changed, the command may have highlighted a cell other than that of `today`,
    // so this round proves nothing and is dropped.
    if (MonthViewSettingsFor(stdin).today != today) continue;
    const std::string day = (today->day < 10 ? " " : "") + std::to_string(today->day) + " ";
    const std::size_t start = shown.find("\x1b[7m");
    ASSERT_NE(start, std::string::npos) << shown;
    // The opening code is four characters long, so start + 4 is where the highlighted cell begins.
    // The day is padded to two places as in the grid: 5 is looked for as " 5 ".
    EXPECT_EQ(shown.compare(start + 4, day.size(), day), 0) << shown;
    EXPECT_EQ(shown.find("\x1b[7m", start + 1), std::string::npos) << shown;
    return;
  }
  FAIL() << "the day kept changing";
}

TEST(MonthViewCommand, RefusalsAndTheOptionsItTakesNoneOf) {
  const auto run = [](std::vector<std::string> arguments) {
    const Outcome outcome = RunWith(std::move(arguments));
    return std::pair{outcome.status, outcome.err.substr(0, outcome.err.find('\n'))};
  };
  EXPECT_EQ(run({"--month", "13/2024"}),
            std::pair(kStatusSomeFailed,
                      std::string("quorvantel: \"13/2024\": not a month: give MONTH/YEAR, the "
                                  "month 1 to 12")));
  // The pairs that cannot go together are named.
  const struct {
    std::vector<std::string> arguments;
    const char* problem;
  } pairs[] = {
      {{"--month", "3/2024", "1/1/2000"},
       "quorvantel: --month and --month-hegira take one MONTH/YEAR alone"},
      {{"--month-hegira", "9/1445", "--compare"},
       "quorvantel: --compare and --month-hegira cannot go together"},
      {{"--from-hegira", "--month", "3/2024"},
       "quorvantel: --from-hegira and --month cannot go together: --month-hegira shows a Hegira "
       "month"},
      {{"--keep-lines", "--month", "3/2024"},
       "quorvantel: --keep-lines and --month cannot go together: the grid shows every day (one "
       "line per day: --format)"},
  };
  for (const auto& pair : pairs) {
    EXPECT_EQ(run(pair.arguments), std::pair(kStatusUsageError, std::string(pair.problem)))
        << pair.arguments[0];
  }
}

// Without MONTH/YEAR the month of today, as cal shows it; the next argument
// is its value only when it is no option.
TEST(MonthViewCommand, WithoutAMonthShowsTheCurrentOne) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<WholeDate> today = MonthViewSettingsFor(stdin).today;
    ASSERT_TRUE(today);
    const std::string month = std::to_string(today->month) + "/" + std::to_string(today->year);
    const Outcome bare = RunWith({"--month"});
    const Outcome before_option = RunWith({"--month", "--names=latin"});
    if (MonthViewSettingsFor(stdin).today != today) continue;
    EXPECT_EQ(bare.status, kStatusConverted) << bare.err;
    EXPECT_EQ(bare.out, RunWith({"--month", month}).out);
    EXPECT_EQ(before_option.out, RunWith({"--names=latin", "--month=" + month}).out);
    // The Hegira month that holds today.
    const Outcome hegira = RunWith({"--month-hegira"});
    EXPECT_EQ(hegira.status, kStatusConverted) << hegira.err;
    // "2027-01-02<TAB>SATURDAY<TAB>1448-07-23": the Hegira date is the last field.
    const std::string line = RunWith({"--format=iso", "today"}).out;
    const std::string hegira_today = line.substr(line.rfind('\t') + 1);
    ASSERT_GE(hegira_today.size(), 7u) << line;
    const std::string hegira_month = std::to_string(std::stoi(hegira_today.substr(5, 2))) + "/" +
                                     std::to_string(std::stoi(hegira_today.substr(0, 4)));
    EXPECT_EQ(hegira.out, RunWith({"--month-hegira", hegira_month}).out);
    return;
  }
  FAIL() << "the day kept changing";
}

// In a format of records, a record per day, each as that DATE gives it: the
// days the calendar refuses are refused as DATEs are.
TEST(MonthViewCommand, OtherFormatsGiveARecordPerDay) {
  const Outcome json = RunWith({"--format=json", "--month=3/2024"});
  EXPECT_EQ(json.status, kStatusConverted) << json.err;
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 31);
  std::string dates;
  for (int day = 1; day <= 31; ++day) dates += std::to_string(day) + "/3/2024\n";
  EXPECT_EQ(json.out, RunWith({"--format=json", "-"}, dates).out);
  EXPECT_EQ(RunWith({"--format=csv", "--adjust=-1", "--names=arabic", "--month-hegira=9/1445"}).out,
            RunWith({"--format=csv", "--adjust=-1", "--names=arabic", "-"},
                    [] {
                      std::string days;
                      for (int day = 12; day <= 31; ++day)
                        days += std::to_string(day) + "/3/2024\n";
                      for (int day = 1; day <= 9; ++day) days += std::to_string(day) + "/4/2024\n";
                      return days;
                    }())
                .out);
  const Outcome refused = RunWith({"--format=json", "--month=5/2912"});
  EXPECT_EQ(refused.status, kStatusSomeFailed);
  const std::size_t eighth = refused.out.find("{\"input\":\"8/5/2912\"");
  ASSERT_NE(eighth, std::string::npos) << refused.out;
  EXPECT_EQ(refused.out.substr(eighth, refused.out.find('\n', eighth) - eighth),
            R"({"input":"8/5/2912","error":"the reckoning gives 02/02/2361, out of step with )"
            R"(30/01/2361 the day before; --lenient shows it"})");
  EXPECT_EQ(refused.err.substr(0, refused.err.find('\n')),
            "quorvantel: \"8/5/2912\": the reckoning gives 02/02/2361, out of step with "
            "30/01/2361 the day before; --lenient shows it");
}

}  // namespace
}  // namespace quorvantel::scripting
