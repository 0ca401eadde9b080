#pragma once
// --after-sunset: the Hegira day begins at sunset, so a Miladi day is taken
// as its evening and carries the Hegira date of the day after it; a Hegira
// date is given the Miladi day on whose evening it begins. Both the day and
// the day after must be days taken, so an evening is refused exactly when
// the day after would be.

#include <string>
#include <string_view>

namespace quorvantel::scripting {

// The days between a Miladi day and the day whose Hegira date it is given:
// --adjust's N, and one more for the evening.
inline constexpr int HegiraShift(int adjust, bool after_sunset) {
  return adjust + (after_sunset ? 1 : 0);
}

// Why the evening of the day counted `days` is refused when the day after
// it lies outside `range`: "its evening takes the Hegira date of 1/1/10000,
// outside -4713...9999".
std::string EveningOutsideReason(int days, std::string_view range);

// Why a Hegira date that begins on the evening of the day counted `days`
// is not given it when the day after lies outside `range`: "it begins on
// the evening of 31/12/9999, the day before 1/1/10000, outside -4713...9999".
std::string BeginsOutsideReason(int days, std::string_view range);

// Why a day is refused when the day counted `reckoned`, whose Hegira date
// it takes, is out of step. Shifted by --adjust or taken as its evening,
// the reason names that other day: "its evening takes the Hegira date of
// 3/12/1469: the reckoning gives 28/06/874, out of step with ...",
// "adjusted, it takes the Hegira date of 3/12/1469: ..."; unshifted it is
// the day's own reason.
std::string ShiftedOutOfStepReason(int reckoned, int adjust, bool after_sunset);

}  // namespace quorvantel::scripting
