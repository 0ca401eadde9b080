// The walk that fixes the range of Miladi years the scripting form takes
// (kFirstYear to kLastYear in scripting/date_rules.hpp): every civil day of
// the range is converted, in order, and the results must be sound dates:
// a whole Hegira day 1 to 30 and month 1 to 12, each day giving the next
// Hegira day or day 1 of the next month, every Hegira month 29 or 30 days
// long, the weekdays in order. The walk one year past either end finds a
// fault, so the range is the widest one around the present that holds.
//
// SoundnessWalkSearch.DISABLED_FindTheWidestRange walks far beyond the range and
// names the nearest faults on either side; it is how the range was found:
//   test_scripting --gtest_also_run_disabled_tests
//                  --gtest_filter=SoundnessWalkSearch.DISABLED_FindTheWidestRange

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/line_conversion.hpp"

namespace quorvantel::scripting {
namespace {

bool Whole(engine::Real value) { return std::isfinite(value) && value == std::trunc(value); }

struct Fault {
  CivilDay day;
  std::string what;
};

// Takes the conversions of consecutive civil days and names what is wrong
// with each.
class SoundnessCheck {
 public:
  std::optional<std::string> Next(const engine::Conversion& now) {
    const engine::HegiraDate& h = now.hegira;
    ++index_;
    if (!Whole(h.day) || !Whole(h.month) || !Whole(h.year) || h.day < 1 || h.day > 30 ||
        h.month < 1 || h.month > 12) {
      has_previous_ = false;
      month_start_ = -1;
      return "not a Hegira date: " + Text(h);
    }
    std::optional<std::string> fault;
    if (has_previous_) {
      const engine::HegiraDate& p = previous_.hegira;
      const bool next_day = h.day == p.day + 1 && h.month == p.month && h.year == p.year;
      const bool next_year = h.year == p.year + 1 || (p.year == -1 && h.year == 1);
      const bool next_month = h.day == 1 && ((h.month == p.month + 1 && h.year == p.year) ||
                                             (p.month == 12 && h.month == 1 && next_year));
      const int weekday_step =
          (static_cast<int>(now.weekday) - static_cast<int>(previous_.weekday) + 7) % 7;
      if (!next_day && !next_month) {
        fault = Text(p) + " then " + Text(h);
      } else if (weekday_step != 1) {
        fault = "weekday " + std::to_string(static_cast<int>(previous_.weekday)) + " then " +
                std::to_string(static_cast<int>(now.weekday));
      } else if (next_month && month_start_ >= 0) {
        const long length = index_ - month_start_;
        if (length != 29 && length != 30) {
          fault = "a month of " + std::to_string(length) + " days before " + Text(h);
        }
      }
    }
    if (h.day == 1) month_start_ = index_;
    previous_ = now;
    has_previous_ = true;
    return fault;
  }

 private:
  static std::string Text(const engine::HegiraDate& h) {
    char text[96];
    std::snprintf(text, sizeof text, "%g/%g/%g", static_cast<double>(h.day),
                  static_cast<double>(h.month), static_cast<double>(h.year));
    return text;
  }

  engine::Conversion previous_{};
  bool has_previous_ = false;
  long index_ = 0;
  long month_start_ = -1;
};

engine::MiladiDate AsDate(const CivilDay& day) {
  return {static_cast<engine::Real>(day.day), static_cast<engine::Real>(day.month),
          static_cast<engine::Real>(day.year)};
}

bool SameDay(const CivilDay& a, const CivilDay& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

// Walks every civil day from `from` to `to` and calls on_fault(f) for each
// fault, up to `most` of them.
template <typename OnFault>
void WalkDays(CivilDay from, CivilDay to, OnFault&& on_fault, std::size_t most = 20) {
  engine::Converter converter;
  SoundnessCheck check;
  CivilDay day = from;
  const CivilDay end = ShiftDays(to, 1);
  std::size_t faults = 0;
  for (; !SameDay(day, end) && faults < most; day = ShiftDays(day, 1)) {
    std::optional<std::string> fault;
    try {
      fault = check.Next(converter.Convert(AsDate(day)));
    } catch (const quorvantel::Fault& error) {
      fault = "fault " + std::to_string(error.number());
    }
    if (fault) {
      ++faults;
      on_fault(Fault{day, *fault});
    }
  }
}

// Walks the years `first` to `last`, after a lead-in of two months before
// them (so that a month under way is measured too), unless `lead_in` is
// false.
template <typename OnFault>
void Walk(int first, int last, bool lead_in, OnFault&& on_fault, std::size_t most = 20) {
  const CivilDay from = ShiftDays(CivilDay{1, 1, first}, lead_in ? -61 : 0);
  WalkDays(from, CivilDay{31, 12, last}, on_fault, most);
}

std::string DayText(const CivilDay& day) {
  return std::to_string(day.day) + "/" + std::to_string(day.month) + "/" + std::to_string(day.year);
}

// The range cut in blocks of years, walked side by side by the test runner.
constexpr int kYearsPerBlock = 500;
constexpr int kBlocks = (kLastYear - kFirstYear) / kYearsPerBlock + 1;

class SoundnessWalk : public ::testing::TestWithParam<int> {};

// The range and the kMostAdjust days either side of it, which --adjust
// converts for the days at its ends.
TEST_P(SoundnessWalk, EveryDayOfTheRangeGivesASoundDate) {
  const int first = kFirstYear + GetParam() * kYearsPerBlock;
  const int last = std::min(kLastYear, first + kYearsPerBlock - 1);
  const CivilDay from = ShiftDays(CivilDay{1, 1, first}, first == kFirstYear ? -kMostAdjust : -61);
  const CivilDay to =
      last == kLastYear ? ShiftDays(CivilDay{31, 12, last}, kMostAdjust) : CivilDay{31, 12, last};
  WalkDays(from, to,
           [](const Fault& fault) { ADD_FAILURE() << DayText(fault.day) << ": " << fault.what; });
}

INSTANTIATE_TEST_SUITE_P(Years, SoundnessWalk, ::testing::Range(0, kBlocks));

TEST(SoundnessWalkEdges, OneYearPastEitherEndHasAFault) {
  std::vector<Fault> before;
  Walk(kFirstYear - 1, kFirstYear - 1, true, [&](const Fault& fault) { before.push_back(fault); });
  std::vector<Fault> after;
  Walk(kLastYear + 1, kLastYear + 1, true, [&](const Fault& fault) { after.push_back(fault); });
  EXPECT_FALSE(before.empty()) << "the range could start earlier";
  EXPECT_FALSE(after.empty()) << "the range could end later";
}

// Walks the years up to `kFarthest` either side of year 1 in blocks on
// several threads and names the faults nearest to the present (kPresent) on
// either side.
TEST(SoundnessWalkSearch, DISABLED_FindTheWidestRange) {
  constexpr int kFarthest = 40000;
  constexpr int kBlock = 250;
  constexpr int kPresent = 2000;
  std::mutex mutex;
  int last_fault_before = -kFarthest - 1;  // the latest year before kPresent with a fault
  int first_fault_after = kFarthest + 1;   // the earliest year from kPresent on with one
  std::vector<std::string> seen;
  std::vector<int> starts;
  for (int start = -kFarthest; start < kFarthest; start += kBlock) starts.push_back(start);
  std::size_t next = 0;
  const auto work = [&] {
    for (;;) {
      int start;
      {
        const std::lock_guard lock(mutex);
        if (next == starts.size()) return;
        start = starts[next++];
      }
      const int last = start + kBlock - 1;
      Walk(
          start == 0 ? 1 : start, last == 0 ? -1 : last, true,
          [&](const Fault& fault) {
            const std::lock_guard lock(mutex);
            if (fault.day.year < kPresent) {
              last_fault_before = std::max(last_fault_before, fault.day.year);
            } else {
              first_fault_after = std::min(first_fault_after, fault.day.year);
            }
            if (seen.size() < 200) seen.push_back(DayText(fault.day) + ": " + fault.what);
          },
          kBlock * 400);
    }
  };
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  for (const std::string& fault : seen) std::printf("%s\n", fault.c_str());
  std::printf("latest fault before %d: year %d, earliest after: year %d\n", kPresent,
              last_fault_before, first_fault_after);
}

}  // namespace
}  // namespace quorvantel::scripting
