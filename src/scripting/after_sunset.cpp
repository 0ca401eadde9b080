/*
 * Words the refusals in which the day at fault is not the one asked about but the day whose Hegira
 * date it takes.
 */
#include "scripting/after_sunset.hpp"

#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kEveningTakes = "its evening takes the Hegira date of ";

}  // namespace

std::string EveningOutsideReason(int days, std::string_view range) {
  return std::string(kEveningTakes) + ReasonDayText(days + 1) + ", outside " + std::string(range);
}

std::string BeginsOutsideReason(int days, std::string_view range) {
  return "it begins on the evening of " + ReasonDayText(days) + ", the day before " +
         ReasonDayText(days + 1) + ", outside " + std::string(range);
}

std::string ShiftedOutOfStepReason(int reckoned, int adjust, bool after_sunset) {
  // The evening is tested first, so with --adjust given too the text still speaks of the evening;
  // `reckoned` is the day after both shifts.
  if (after_sunset) {
    return std::string(kEveningTakes) + ReasonDayText(reckoned) + ": " + OutOfStepReason(reckoned);
  }
  if (adjust != 0) {
    return "adjusted, it takes the Hegira date of " + ReasonDayText(reckoned) + ": " +
           OutOfStepReason(reckoned);
  }
  return OutOfStepReason(reckoned);
}

}  // namespace quorvantel::scripting
