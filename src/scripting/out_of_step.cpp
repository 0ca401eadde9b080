#include "scripting/out_of_step.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/civil_days.hpp"
#include "formats/record_fields.hpp"
#include "scripting/out_of_step_walk.hpp"

namespace quorvantel::scripting {

namespace {

// One bit for each run of 64 days of the days walked, set when a day of the
// run is out of step: the days of most runs are in step, so the bit alone
// settles most days, where the search of the table would read a dozen
// places of it. Made on first use, without taking memory.
class RunsWithDaysOutOfStep {
 public:
  RunsWithDaysOutOfStep() {
    for (const int days : OutOfStepDays()) {
      if (days < kFirstDay || days > kLastDay) continue;  // searched, as every day beyond
      const int run = (days - kFirstDay) / 64;
      bits_[static_cast<std::size_t>(run / 64)] |= std::uint64_t{1} << (run % 64);
    }
  }

  // False when no day of the run of `days` is out of step.
  bool MayHold(int days) const {
    if (days < kFirstDay || days > kLastDay) return true;
    const int run = (days - kFirstDay) / 64;
    return (bits_[static_cast<std::size_t>(run / 64)] >> (run % 64) & 1) != 0;
  }

 private:
  static constexpr int kFirstDay = FirstDayWalked();
  static constexpr int kLastDay = LastDayWalked();
  static constexpr int kRuns = (kLastDay - kFirstDay) / 64 + 1;

  std::array<std::uint64_t, (kRuns + 63) / 64> bits_{};
};

}  // namespace

bool IsOutOfStep(int days) {
  static const RunsWithDaysOutOfStep runs;
  if (!runs.MayHold(days)) return false;
  const std::span<const int> table = OutOfStepDays();
  return std::binary_search(table.begin(), table.end(), days);
}

int LastInStepBefore(int days) {
  int day = days - 1;
  while (IsOutOfStep(day)) --day;
  return day;
}

namespace {

std::string DateText(const engine::CivilDate& date) {
  return formats::SlashedDateText(date.day, date.month, date.year);
}

}  // namespace

std::string ReasonDayText(int days) {
  const engine::CivilDate day = engine::MiladiFromDays(days);
  return std::to_string(day.day) + "/" + std::to_string(day.month) + "/" + std::to_string(day.year);
}

std::string OutOfStepReason(int days) {
  engine::Converter converter;
  engine::CivilDate given{};
  engine::CivilDate previous{};
  const bool whole = WholeHegiraOf(converter, days, given);
  const int before = LastInStepBefore(days);
  WholeHegiraOf(converter, before, previous);
  return "the reckoning gives " + (whole ? DateText(given) : std::string("no whole date")) +
         ", out of step with " + DateText(previous) +
         (before == days - 1 ? std::string(" the day before") : " of " + ReasonDayText(before)) +
         "; --lenient shows it";
}

}  // namespace quorvantel::scripting
