// Every calendar with every option of the scripting form, both ways: each
// option either changes what the run gives as documented, or is a usage
// error (status 2) whose one line names the pair. None is ignored.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scripting/command_line.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

struct Way {
  const char* name;
  std::vector<std::string> direction;  // the options that choose it
  std::string date;                    // a date every calendar converts that way
  std::string lenient_date;            // one only --lenient takes: rolled over
  // For the reckoning, which takes no Hegira fields rolled over but leniently
  // gives the Miladi days outside its range.
  std::string reckoning_lenient_date;
  std::string json_start;
};

const Way kWays[] = {
    {"to Hegira", {}, "15/3/2024", "32/2/2024", "32/2/2024", "{\"miladi\":{"},
    // A Hegira date is one record with every day that has it.
    {"from Hegira", {"--from-hegira"}, "5/9/1445", "31/2/1445", "1/1/9700", "{\"hegira\":{"},
};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CalendarOptions, EveryOptionWorksWithEveryCalendarBothWays) {
  for (const CalendarEntry* entry : Calendars()) {
    for (const Way& way : kWays) {
      for (const bool compare : {false, true}) {
        std::vector<std::string> base = way.direction;
        base.push_back("--calendar=" + std::string(entry->name));
        if (compare) base.push_back("--compare");
        const std::string what =
            std::string(entry->name) + ", " + way.name + (compare ? ", compared" : "");
        const Outcome plain = RunWith(Joined(base, {way.date}));
        ASSERT_EQ(plain.status, kStatusConverted) << what << ": " << plain.err;
        ASSERT_EQ(Lines(plain.out), 1u) << what << plain.out;

        // Each format gives its own record.
        const Outcome iso = RunWith(Joined(base, {"--format=iso", way.date}));
        const Outcome json = RunWith(Joined(base, {"--format=json", way.date}));
        const Outcome csv = RunWith(Joined(base, {"--format=csv", way.date}));
        EXPECT_EQ(iso.status, kStatusConverted) << what;
        EXPECT_NE(iso.out.find("-0"), std::string::npos) << what << iso.out;
        EXPECT_EQ(json.out.substr(0, 11), compare ? "{\"miladi\":{" : way.json_start)
            << what << json.out;
        EXPECT_EQ(csv.out.substr(0, 15), "miladi,weekday,") << what << csv.out;
        EXPECT_EQ(Lines(csv.out), 2u) << what << csv.out;

        // Names, the shift and "today".
        EXPECT_NE(RunWith(Joined(base, {"--names=latin", way.date})).out, plain.out) << what;
        const Outcome adjusted = RunWith(Joined(base, {"--adjust=1", way.date}));
        EXPECT_EQ(adjusted.status, kStatusConverted) << what << adjusted.err;
        EXPECT_NE(adjusted.out, plain.out) << what;
        const Outcome today = RunWith(Joined(base, {"today"}));
        EXPECT_EQ(today.status, kStatusConverted) << what << today.err;
        EXPECT_EQ(Lines(today.out), 1u) << what;

        // A refused DATE gives a line with --keep-lines; a rolled-over one
        // converts only leniently.
        const Outcome kept = RunWith(Joined(base, {"--keep-lines", "x", way.date}));
        EXPECT_EQ(kept.status, kStatusSomeFailed) << what;
        EXPECT_EQ(Lines(kept.out), 2u) << what << kept.out;
        const std::string& rolled =
            entry == &DefaultCalendar() ? way.reckoning_lenient_date : way.lenient_date;
        EXPECT_EQ(RunWith(Joined(base, {rolled})).status, kStatusSomeFailed) << what;
        const Outcome lenient = RunWith(Joined(base, {"--lenient", rolled}));
        EXPECT_EQ(lenient.status, kStatusConverted) << what << lenient.err;
        EXPECT_EQ(Lines(lenient.out), 1u) << what;
      }
    }
  }
}

TEST(CalendarOptions, MonthViewsFollowEveryCalendarAndOption) {
  for (const CalendarEntry* entry : Calendars()) {
    const std::string calendar = "--calendar=" + std::string(entry->name);
    for (const char* month : {"--month=3/2024", "--month-hegira=9/1445"}) {
      const std::string what = std::string(entry->name) + " " + month;
      const Outcome grid = RunWith({calendar, month});
      ASSERT_EQ(grid.status, kStatusConverted) << what << grid.err;
      EXPECT_NE(RunWith({calendar, "--adjust=1", month}).out, grid.out) << what;
      EXPECT_NE(RunWith({calendar, "--names=arabic", month}).out, grid.out) << what;
      const Outcome json = RunWith({calendar, "--format=json", month});
      EXPECT_EQ(json.status, kStatusConverted) << what << json.err;
      EXPECT_GE(Lines(json.out), 29u) << what;
      EXPECT_EQ(RunWith({calendar, "--format=csv", "--keep-lines", month}).status, kStatusConverted)
          << what;
    }
  }
}

// The pairs that cannot go together: status 2 and a line naming both.
TEST(CalendarOptions, PairsThatCannotGoTogetherAreNamed) {
  const struct {
    std::vector<std::string> arguments;
    std::string first;
    std::string second;
  } pairs[] = {
      {{"--month=3/2024", "--from-hegira"}, "--from-hegira", "--month"},
      {{"--month-hegira=9/1445", "--compare"}, "--compare", "--month-hegira"},
      {{"--month=3/2024", "--keep-lines"}, "--keep-lines", "--month"},
  };
  for (const CalendarEntry* entry : Calendars()) {
    for (const auto& pair : pairs) {
      const Outcome run =
          RunWith(Joined({"--calendar=" + std::string(entry->name)}, pair.arguments));
      EXPECT_EQ(run.status, kStatusUsageError) << pair.first;
      const std::string line = run.err.substr(0, run.err.find('\n'));
      EXPECT_NE(line.find(pair.first), std::string::npos) << line;
      EXPECT_NE(line.find(pair.second), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace quorvantel::scripting
