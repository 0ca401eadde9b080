#include "scripting/out_of_step.hpp"

#include <algorithm>

#include "formats/record_fields.hpp"
#include "scripting/out_of_step_walk.hpp"

namespace quorvantel::scripting {

bool IsOutOfStep(int days) {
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

std::string OutOfStepReason(int days) {
  engine::Converter converter;
  engine::CivilDate given{};
  engine::CivilDate previous{};
  const bool whole = WholeHegiraOf(converter, days, given);
  const int before = LastInStepBefore(days);
  WholeHegiraOf(converter, before, previous);
  const engine::CivilDate before_date = engine::MiladiFromDays(before);
  return "the reckoning gives " + (whole ? DateText(given) : std::string("no whole date")) +
         ", out of step with " + DateText(previous) +
         (before == days - 1
              ? std::string(" the day before")
              : " of " + std::to_string(before_date.day) + "/" + std::to_string(before_date.month) +
                    "/" + std::to_string(before_date.year)) +
         "; --lenient shows it";
}

}  // namespace quorvantel::scripting
