// The days out of step (scripting/out_of_step.hpp) as the command line
// meets them: the historical dates of the whole range convert, the days of
// the five places between 622 and 4380 are refused with what the reckoning
// gives, and the days around them convert.

#include "scripting/out_of_step.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/civil_days.hpp"
#include "scripting/out_of_step_walk.hpp"
#include "scripting/run_command_line.hpp"

namespace quorvantel::scripting {
namespace {

TEST(OutOfStep, BetweenTheHegiraAnd4380OnlyFivePlacesAreOutOfStep) {
  std::vector<std::string> found;
  for (const int days : OutOfStepDays()) {
    const engine::CivilDate day = engine::MiladiFromDays(days);
    if (day.year >= 622 && day.year <= 4380) {
      found.push_back(std::to_string(day.day) + "/" + std::to_string(day.month) + "/" +
                      std::to_string(day.year));
    }
  }
  const std::vector<std::string> expected = {"14/10/912", "15/10/912", "3/4/1071", "4/4/1071",
                                             "3/12/1469", "4/12/1469", "8/5/2912", "9/5/2912",
                                             "29/3/3513", "30/3/3513"};
  EXPECT_EQ(found, expected);
}

// Each day out of step and the 64 days either side of it (a run of days
// that holds one or none), and the days beyond the range, against the
// table itself.
TEST(OutOfStep, ADayIsOutOfStepExactlyWhenTheTableHoldsIt) {
  const std::span<const int> table = OutOfStepDays();
  ASSERT_FALSE(table.empty());
  std::vector<int> days;
  for (std::size_t i = 0; i < table.size(); i += 7) {
    for (int near = table[i] - 64; near <= table[i] + 64; ++near) days.push_back(near);
  }
  for (const int end : {FirstDayWalked(), LastDayWalked()}) {
    for (int near = end - 130; near <= end + 130; ++near) days.push_back(near);
  }
  for (const int far : {INT_MIN, INT_MIN + 1, -100000000, 100000000, INT_MAX}) days.push_back(far);
  int faults = 0;
  for (const int day : days) {
    const bool held = std::binary_search(table.begin(), table.end(), day);
    if (IsOutOfStep(day) != held && ++faults <= 20) {
      ADD_FAILURE() << "day " << day << (held ? " is in the table" : " is not in the table");
    }
  }
  EXPECT_EQ(faults, 0);
}

TEST(OutOfStep, HistoricalDatesConvertAndDaysOutOfStepAreRefused) {
  const Outcome historical =
      RunWith({"16/7/622", "1/1/1000", "1/1/3000", "31/12/9999", "1/1/-4713"});
  EXPECT_EQ(historical.status, kStatusConverted) << historical.err;
  EXPECT_EQ(historical.out,
            "16/07/622\tFRIDAY\t02/01/1\n"
            " 1/01/1000\tMONDAY\t22/01/390\n"
            " 1/01/3000\tWEDNESDAY\t04/06/2451\n"
            "31/12/9999\tFRIDAY\t29/03/9666\n"
            " 1/01/-4713\tMONDAY\t20/08/-5499\n");
  struct Place {
    std::vector<std::string> refused;  // the days out of step
    std::vector<std::string> around;   // the days before and after them
  };
  const Place places[] = {
      {{"14/10/912", "15/10/912"}, {"13/10/912", "16/10/912"}},
      {{"3/4/1071", "4/4/1071"}, {"2/4/1071", "5/4/1071"}},
      {{"3/12/1469", "4/12/1469"}, {"1/12/1469", "2/12/1469", "5/12/1469", "7/12/1469"}},
      {{"8/5/2912", "9/5/2912"}, {"7/5/2912", "10/5/2912"}},
      {{"29/3/3513", "30/3/3513"}, {"28/3/3513", "31/3/3513"}},
  };
  for (const Place& place : places) {
    for (const std::string& day : place.refused) {
      const Outcome run = RunWith({day});
      EXPECT_EQ(run.status, kStatusSomeFailed) << day;
      EXPECT_EQ(run.out, "") << day;
      EXPECT_NE(run.err.find("\": the reckoning gives "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("; --lenient shows it\n"), std::string::npos) << run.err;
      EXPECT_EQ(RunWith({"--lenient", day}).status, kStatusConverted) << day;
    }
    const Outcome around = RunWith(place.around);
    EXPECT_EQ(around.status, kStatusConverted) << around.err;
  }
  EXPECT_EQ(RunWith({"3/12/1469", "4/12/1469"}).err,
            "quorvantel: \"3/12/1469\": the reckoning gives 28/06/874, out of step with "
            "27/05/874 the day before; --lenient shows it\n"
            "quorvantel: \"4/12/1469\": the reckoning gives 29/06/874, out of step with "
            "27/05/874 of 2/12/1469; --lenient shows it\n");
  // --adjust=1 gives each day the date of the day after: 2 December 1469
  // takes the date of the 3rd, which is out of step.
  // The reason names the day whose date is taken, not the day entered.
  const Outcome adjusted = RunWith({"--adjust=1", "2/12/1469"});
  EXPECT_EQ(adjusted.status, kStatusSomeFailed);
  EXPECT_EQ(adjusted.err,
            "quorvantel: \"2/12/1469\": adjusted, it takes the Hegira date of 3/12/1469: the "
            "reckoning gives 28/06/874, out of step with 27/05/874 the day before; --lenient "
            "shows it\n");
  EXPECT_EQ(RunWith({"--adjust=-1", "5/12/1469"}).status, kStatusSomeFailed);
  EXPECT_EQ(RunWith({"--adjust=-1", "3/12/1469"}).out, " 3/12/1469\tSUNDAY\t27/05/874\n");
}

}  // namespace
}  // namespace quorvantel::scripting
