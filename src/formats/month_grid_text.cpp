/*
 * Lays a month out as text in seven fixed-width columns, with its notes underneath. A non-empty
 * grid goes to a writer that lives for one call and appends the heading, the column heads and the
 * weeks to one buffer, in that order. The pass over the days also gathers the marked days' lines
 * and the reasons for refusals, which are appended after the last week. Headings and column heads
 * are padded by characters, not bytes, so names in a multi-byte script still line up.
 */
#include "formats/month_grid_text.hpp"

#include <algorithm>
#include <string_view>

#include "formats/utf8_text.hpp"

namespace quorvantel::formats {

namespace {

// The other day of a day the calendar refuses.
constexpr std::string_view kRefusedDay = "--";

// A cell is the day of the month, a blank, the day of the other calendar and
// the mark: "11  1*". Cells are one blank apart.
constexpr std::size_t kCellWidth = 6;
// Seven cells and the six blanks between them: 7 * 6 + 6 = 48 characters.
constexpr std::size_t kGridWidth = 7 * kCellWidth + 6;

// The line under the grid when each Miladi day is its evening.
constexpr std::string_view kMiladiEvenings =
    "Hegira days begin at sunset: each day has the Hegira day of its evening\n";
constexpr std::string_view kHegiraEvenings =
    "Hegira days begin at sunset: each begins on the evening of its Miladi day\n";

constexpr char kFirstDayMark = '*';
constexpr char kFeastMark = '+';

constexpr std::string_view kReverse = "\x1b[7m";
constexpr std::string_view kReverseOff = "\x1b[27m";

std::string MonthName(const NameSet& names, bool hegira, int month) {
  const MonthNames& months = hegira ? names.months : names.miladi_months;
  // A month outside 1 to 12 would index past the array, so it gets a text such as "month 13", its
  // number in ASCII digits.
  if (month < 1 || month > 12) return "month " + std::to_string(month);
  return std::string(months[static_cast<std::size_t>(month - 1)]);
}

void Centre(std::string& out, const std::string& line) {
  // "Ramadan 1445" has 12 characters, so (48 - 12) / 2 = 18 blanks go before it; a line of 48 or
  // more starts at the margin.
  const std::size_t width = CharacterCount(line);
  if (width > 0 && width < kGridWidth) out.append((kGridWidth - width) / 2, ' ');
  out += line;
  out += '\n';
}

void TrimLine(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

class GridWriter {
 public:
  GridWriter(const MonthGrid& grid, const NameSet& names, const DigitSet& digits)
      : grid_(grid), names_(names), digits_(digits) {}

  std::string Text() {
    Heading();
    WeekdayHeads();
    Weeks();
    return std::move(out_);
  }

 private:
  std::string Number(int value) const { return InDigits(std::to_string(value), digits_); }

  std::string TwoDigits(int value) const {
    std::string text = Number(value);
    // The test is on the value, not on the text's length, since a single digit of another set may
    // take several bytes.
    if (value >= 0 && value < 10) text.insert(0, 1, ' ');
    return text;
  }

  // "5 December 1469" or "1 Jumada al-Akhirah 874".
  std::string DateText(const engine::CivilDate& date, bool hegira) const {
    return Number(date.day) + " " + MonthName(names_, hegira, date.month) + " " + Number(date.year);
  }

  // "Sha'ban - Ramadan 1445" or "Dhu al-Hijjah 1445 - Muharram 1446".
  void Heading() {
    const engine::CivilDate& month = grid_.days.front().own;
    Centre(out_, MonthName(names_, grid_.hegira, month.month) + " " + Number(month.year));
    std::vector<engine::CivilDate> spanned;
    for (const GridDay& day : grid_.days) {
      if (!day.refused.empty()) continue;
      if (spanned.empty() || spanned.back().month != day.other.month ||
          spanned.back().year != day.other.year) {
        spanned.push_back({1, day.other.month, day.other.year});
      }
    }
    std::string text;
    for (std::size_t i = 0; i < spanned.size(); ++i) {
      if (i != 0) text += " - ";
      text += MonthName(names_, !grid_.hegira, spanned[i].month);
      if (i + 1 == spanned.size() || spanned[i + 1].year != spanned[i].year) {
        text += ' ';
        text += Number(spanned[i].year);
      }
    }
    Centre(out_, text);
  }

  void WeekdayHeads() {
    std::string line;
    for (const std::string_view head : names_.weekday_heads) {
      line += head;
      // A two-character head is followed by 7 - 2 = 5 blanks, which fills a cell and its gap. The
      // minimum keeps the unsigned subtraction from wrapping and leaves at least one blank after a
      // long head.
      line.append(kCellWidth + 1 - std::min(CharacterCount(head), kCellWidth), ' ');
    }
    TrimLine(line);
    out_ += line + '\n';
  }

  // The line under the grid for a marked day.
  void Legend(const GridDay& day, char mark) {
    const engine::CivilDate& hegira = grid_.hegira ? day.own : day.other;
    const engine::CivilDate& miladi = grid_.hegira ? day.other : day.own;
    legend_ += mark;
    legend_ += ' ';
    if (mark == kFirstDayMark) {
      legend_ += DateText(day.other, !grid_.hegira) + " = " + DateText(day.own, grid_.hegira);
    } else {
      legend_ += DateText(hegira, true) + " = " + DateText(miladi, false);
    }
    if (day.feast) {
      legend_ += " (";
      legend_ += names_.feasts[*day.feast];
      legend_ += ')';
    }
    legend_ += '\n';
  }

  void Weeks() {
    std::string line;
    // The next cell to fill, counted from 0 for Sunday. A month that starts on a Friday (weekday
    // 6) gives column 5, so its first row opens with 5 * 7 = 35 blanks.
    std::size_t column = static_cast<std::size_t>(grid_.days.front().weekday) - 1;
    line.append(column * (kCellWidth + 1), ' ');
    std::vector<std::string_view> refusals;
    for (const GridDay& day : grid_.days) {
      const std::size_t weekday_column = static_cast<std::size_t>(day.weekday) - 1;
      if (weekday_column < column) {
        // A new week (also across the days left out in October 1582).
        TrimLine(line);
        out_ += line + '\n';
        line.assign(weekday_column * (kCellWidth + 1), ' ');
      } else {
        line.append((weekday_column - column) * (kCellWidth + 1), ' ');
      }
      // Only a Miladi grid has refused days: a Hegira month with one is refused.
      const bool refused = !day.refused.empty();
      const bool begins = !refused && day.other.day == 1;
      const char mark = begins ? kFirstDayMark : !refused && day.feast ? kFeastMark : ' ';
      // The escapes add bytes to the line but no width; the columns stay straight because blanks
      // are reckoned from column numbers, not from the line's length.
      if (day.highlighted) line += kReverse;
      line += TwoDigits(day.own.day);
      line += ' ';
      line += refused ? std::string(kRefusedDay) : TwoDigits(day.other.day);
      // Each reason is kept once, in order of first appearance; the views point into the strings
      // of the grid, which must stay unchanged meanwhile.
      if (refused && std::find(refusals.begin(), refusals.end(), day.refused) == refusals.end()) {
        refusals.push_back(day.refused);
      }
      if (day.highlighted) line += kReverseOff;
      line += mark;
      line += ' ';
      column = weekday_column + 1;
      if (mark != ' ') Legend(day, mark);
    }
    // A row is written out only when the next week begins, so the last one is still pending here.
    TrimLine(line);
    out_ += line + '\n';
    if (grid_.evenings) out_ += grid_.hegira ? kHegiraEvenings : kMiladiEvenings;
    out_ += legend_;
    for (const std::string_view refusal : refusals) {
      out_ += kRefusedDay;
      out_ += ' ';
      out_ += refusal;
      out_ += '\n';
    }
  }

  const MonthGrid& grid_;
  const NameSet& names_;
  const DigitSet& digits_;
  std::string out_;
  std::string legend_;
};

}  // namespace

std::string MonthGridText(const MonthGrid& grid, const NameSet& names, const DigitSet& digits) {
  // Heading and Weeks read the first day without a check, so an empty grid has to stop here.
  if (grid.days.empty()) return {};
  return GridWriter(grid, names, digits).Text();
}

}  // namespace quorvantel::formats
