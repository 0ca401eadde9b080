#include "scripting/after_sunset.hpp"

#include "engine/civil_days.hpp"
#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {

namespace {

// "1/1/10000": a day as the reasons name it.
std::string DayText(int days) {
  const engine::CivilDate day = engine::MiladiFromDays(days);
  return std::to_string(day.day) + "/" + std::to_string(day.month) + "/" + std::to_string(day.year);
}

constexpr std::string_view kEveningTakes = "its evening takes the Hegira date of ";

}  // namespace

std::string EveningOutsideReason(int days, std::string_view range) {
  return std::string(kEveningTakes) + DayText(days + 1) + ", outside " + std::string(range);
}

std::string BeginsOutsideReason(int days, std::string_view range) {
  return "it begins on the evening of " + DayText(days) + ", the day before " + DayText(days + 1) +
         ", outside " + std::string(range);
}

std::string ShiftedOutOfStepReason(int reckoned, int adjust, bool after_sunset) {
  if (after_sunset) {
    return std::string(kEveningTakes) + DayText(reckoned) + ": " + OutOfStepReason(reckoned);
  }
  if (adjust != 0) {
    return "adjusted, it takes the Hegira date of " + DayText(reckoned) + ": " +
           OutOfStepReason(reckoned);
  }
  return OutOfStepReason(reckoned);
}

}  // namespace quorvantel::scripting
