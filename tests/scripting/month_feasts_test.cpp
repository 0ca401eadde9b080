// The feast days under the month views' grids: marked in their cells and
// named in a line under the grid, in every calendar, shifted by --adjust.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/names.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/month_view.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

// The feasts as the form's set names them.
struct Feast {
  int day;
  int month;
  std::string_view name;
};
constexpr Feast kFeasts[] = {
    {1, 1, "Islamic New Year"}, {10, 1, "Ashura"},      {12, 3, "Prophet's Birthday"},
    {1, 9, "Start of Ramadan"}, {1, 10, "Eid al-Fitr"}, {10, 12, "Eid al-Adha"},
};

// July 2024: the new year 1446 on Sunday the 7th, a first day and a feast,
// named once; Ashura on Tuesday the 16th.
constexpr std::string_view kJuly2024 =
    "                   July 2024\n"
    "       Dhu al-Hijjah 1445 - Muharram 1446\n"
    "Su     Mo     Tu     We     Th     Fr     Sa\n"
    "        1 25   2 26   3 27   4 28   5 29   6 30\n"
    " 7  1*  8  2   9  3  10  4  11  5  12  6  13  7\n"
    "14  8  15  9  16 10+ 17 11  18 12  19 13  20 14\n"
    "21 15  22 16  23 17  24 18  25 19  26 20  27 21\n"
    "28 22  29 23  30 24  31 25\n"
    "* 1 Muharram 1446 = 7 July 2024 (Islamic New Year)\n"
    "+ 10 Muharram 1446 = 16 July 2024 (Ashura)\n";

// Dhu al-Hijjah 1445 in Arabic: Eid al-Adha on 16 June, then the first of
// July; the lines in the order of the days.
constexpr std::string_view kDhuAlHijjah1445 =
    "                 ذو الحجة 1445\n"
    "               يونيو - يوليو 2024\n"
    "ح      ن      ث      ر      خ      ج      س\n"
    "                                    1  7   2  8\n"
    " 3  9   4 10   5 11   6 12   7 13   8 14   9 15\n"
    "10 16+ 11 17  12 18  13 19  14 20  15 21  16 22\n"
    "17 23  18 24  19 25  20 26  21 27  22 28  23 29\n"
    "24 30  25  1* 26  2  27  3  28  4  29  5  30  6\n"
    "+ 10 ذو الحجة 1445 = 16 يونيو 2024 (عيد الأضحى)\n"
    "* 1 يوليو 2024 = 25 ذو الحجة 1445\n";

std::string Grid(MonthKind kind, const std::string& month, const MonthViewSettings& settings) {
  const MonthView view = MakeMonthView(kind, month, settings);
  EXPECT_TRUE(view.ok) << month << ": " << view.reason;
  return view.text;
}

TEST(MonthFeasts, GridsMarkAndNameTheFeasts) {
  EXPECT_EQ(Grid(MonthKind::kMiladi, "7/2024", {}), kJuly2024);
  MonthViewSettings arabic;
  arabic.names = formats::FindNameSet("arabic");
  ASSERT_NE(arabic.names, nullptr);
  EXPECT_EQ(Grid(MonthKind::kHegira, "12/1445", arabic), kDhuAlHijjah1445);
  // The command line hands the same to standard output.
  EXPECT_EQ(RunWith({"--month=7/2024"}).out, kJuly2024);
  EXPECT_EQ(RunWith({"--names=arabic", "--month-hegira", "12/1445"}).out, kDhuAlHijjah1445);

  // A day added to every Hegira date brings each feast a day earlier.
  MonthViewSettings early;
  early.adjust = 1;
  const std::string july = Grid(MonthKind::kMiladi, "7/2024", early);
  EXPECT_NE(july.find("\n 7  2   8  3   9  4  10  5  11  6  12  7  13  8\n"), std::string::npos)
      << july;
  EXPECT_NE(july.find("\n14  9  15 10+ 16 11 "), std::string::npos) << july;
  EXPECT_NE(july.find("\n* 1 Muharram 1446 = 6 July 2024 (Islamic New Year)\n"), std::string::npos)
      << july;
  EXPECT_NE(july.find("\n+ 10 Muharram 1446 = 15 July 2024 (Ashura)\n"), std::string::npos) << july;
}

// A cell of a grid: the day of the month, the other day as shown ("--" for
// a refused day) and its mark.
struct Cell {
  std::string other;
  char mark;
};

// The cells of a grid by their day of the month, and the lines under it.
struct ReadGrid {
  std::map<int, Cell> cells;
  std::vector<std::string> lines;
};

ReadGrid Read(const std::string& grid) {
  ReadGrid read;
  std::size_t start = 0;
  for (int row = 0; start < grid.size(); ++row) {
    const std::size_t end = grid.find('\n', start);
    std::string line = grid.substr(start, end - start);
    start = end + 1;
    if (row < 3) continue;  // the headings and the weekday heads
    if (line.empty() || (line[0] != ' ' && (line[0] < '0' || line[0] > '9'))) {
      read.lines.push_back(line);
      continue;
    }
    line.resize((line.size() + 6) / 7 * 7, ' ');
    for (std::size_t at = 0; at < line.size(); at += 7) {
      const std::string cell = line.substr(at, 6);
      if (cell == "      ") continue;
      const std::string other = cell.substr(3, 2);
      read.cells[std::stoi(cell.substr(0, 2))] = {other[0] == ' ' ? other.substr(1) : other,
                                                  cell[5]};
    }
  }
  return read;
}

int Count(const std::vector<std::string>& lines, std::string_view part) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& held : lines) {
    if (held == line) return true;
  }
  return false;
}

std::string Named(int day, int month, int year, bool hegira) {
  const formats::NameSet& names = formats::DefaultNameSet();
  const formats::MonthNames& months = hegira ? names.months : names.miladi_months;
  return std::to_string(day) + " " + std::string(months[static_cast<std::size_t>(month - 1)]) +
         " " + std::to_string(year);
}

// Each feast of a Hegira year, found through the reverse conversion, is
// marked in its cell and named once, in the Miladi month that holds it and
// in its own Hegira month.
void CheckFeastsOf(const std::string& calendar, int adjust, int year) {
  MonthViewSettings settings;
  settings.calendar = FindCalendar(calendar);
  ASSERT_NE(settings.calendar, nullptr) << calendar;
  settings.adjust = adjust;
  for (const Feast& feast : kFeasts) {
    const std::string hegira =
        std::to_string(feast.day) + "/" + std::to_string(feast.month) + "/" + std::to_string(year);
    SCOPED_TRACE(calendar + " --adjust=" + std::to_string(adjust) + " " + hegira);
    const Outcome found = RunWith(
        {"--calendar=" + calendar, "--adjust=" + std::to_string(adjust), "--from-hegira", hegira});
    ASSERT_EQ(found.status, kStatusConverted) << found.err;
    int day = 0, month = 0, miladi_year = 0;
    ASSERT_EQ(std::sscanf(found.out.c_str(), "%d/%d/%d", &day, &month, &miladi_year), 3)
        << found.out;
    const std::string name = " (" + std::string(feast.name) + ")";
    const std::string feast_date = Named(feast.day, feast.month, year, true);
    const std::string miladi_date = Named(day, month, miladi_year, false);

    const ReadGrid miladi = Read(Grid(
        MonthKind::kMiladi, std::to_string(month) + "/" + std::to_string(miladi_year), settings));
    ASSERT_EQ(miladi.cells.count(day), 1u);
    EXPECT_EQ(miladi.cells.at(day).other, std::to_string(feast.day));
    EXPECT_EQ(miladi.cells.at(day).mark, feast.day == 1 ? '*' : '+');
    EXPECT_TRUE(Holds(miladi.lines, std::string(feast.day == 1 ? "* " : "+ ") + feast_date + " = " +
                                        miladi_date + name));
    EXPECT_EQ(Count(miladi.lines, name), 1);

    const ReadGrid own = Read(Grid(
        MonthKind::kHegira, std::to_string(feast.month) + "/" + std::to_string(year), settings));
    ASSERT_EQ(own.cells.count(feast.day), 1u);
    EXPECT_EQ(own.cells.at(feast.day).other, std::to_string(day));
    EXPECT_EQ(own.cells.at(feast.day).mark, day == 1 ? '*' : '+');
    EXPECT_TRUE(Holds(own.lines, day == 1 ? "* " + miladi_date + " = " + feast_date + name
                                          : "+ " + feast_date + " = " + miladi_date + name));
    EXPECT_EQ(Count(own.lines, name), 1);
  }
}

TEST(MonthFeasts, EachFeastInItsCellOverTheYears) {
  for (const int year : {1, 874, 1445, 1446, 2500, 3200}) CheckFeastsOf("quorvantel", 0, year);
  for (const int adjust : {-3, 2}) CheckFeastsOf("quorvantel", adjust, 1446);
}

TEST(MonthFeasts, EachFeastInItsCellInEveryCalendar) {
  for (const std::string_view calendar : CalendarNames()) {
    for (const int adjust : {0, 1}) CheckFeastsOf(std::string(calendar), adjust, 1445);
  }
}

// No day but a feast is marked "+", and each "+" has its line.
TEST(MonthFeasts, OnlyFeastsAreMarked) {
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    const ReadGrid grid = Read(Grid(MonthKind::kHegira, std::to_string(month) + "/1446", {}));
    int marked = 0;
    for (const auto& [day, cell] : grid.cells) {
      if (cell.mark != '+') continue;
      ++marked;
      bool feast = false;
      for (const Feast& entry : kFeasts)
        feast = feast || (entry.day == day && entry.month == month);
      EXPECT_TRUE(feast) << day;
    }
    int feasts = 0;
    for (const Feast& entry : kFeasts) feasts += entry.month == month ? 1 : 0;
    EXPECT_EQ(Count(grid.lines, "+ "), marked);
    EXPECT_EQ(Count(grid.lines, "("), feasts);
  }
  for (int month = 1; month <= 12; ++month) {
    const ReadGrid grid = Read(Grid(MonthKind::kMiladi, std::to_string(month) + "/2024", {}));
    int marked = 0;
    for (const auto& [day, cell] : grid.cells) marked += cell.mark == '+' ? 1 : 0;
    EXPECT_EQ(Count(grid.lines, "+ "), marked) << month;
  }
}

}  // namespace
}  // namespace quorvantel::scripting
