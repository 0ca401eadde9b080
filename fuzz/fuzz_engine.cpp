// The conversion engine over arbitrary triples of floats (every bit
// pattern: NaN, infinities, subnormals, huge and tiny values). Every
// conversion ends, with a search of at most kSearchStepLimit steps, and
// either gives a date or raises 5 "Illegal function call" or 6 "Overflow";
// the fast path agrees bit for bit, fault for fault, with the
// straightforward computation; Converter::Convert gives what those steps
// give, with the weekday of their Julian date, 1 to 7.

#include <bit>
#include <cstdint>
#include <optional>

#include "engine/calendar.hpp"
#include "engine/conversion.hpp"
#include "engine/fault.hpp"
#include "engine/hegira_rules.hpp"
#include "fuzz_check.hpp"
#include "support/same_bits.hpp"

namespace engine = quorvantel::engine;
using quorvantel::Fault;

namespace {

struct Outcome {
  int fault = 0;  // 0: a date was given
  engine::DateTriple date{};
  float julian_date = 0;
};

using quorvantel::testing::SameBits;

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.fault != b.fault) return false;
  if (a.fault != 0) return true;
  return SameBits(a.date, b.date) && SameBits(a.julian_date, b.julian_date);
}

bool AllowedFault(int number) {
  return number == quorvantel::error::kIllegalFunctionCall ||
         number == quorvantel::error::kOverflow;
}

// The steps of one conversion on a fresh calendar.
template <typename Convert>
Outcome Run(Convert&& convert) {
  engine::Calendar calendar;
  engine::PrepareConversion(calendar);
  Outcome outcome;
  try {
    outcome.date = convert(calendar);
    outcome.julian_date = calendar.recorded_julian_date;
  } catch (const Fault& fault) {
    QV_REQUIRE(AllowedFault(fault.number()));
    outcome.fault = fault.number();
  }
  return outcome;
}

// The fault WeekdayOf raises for the Julian date, 0 for none. A weekday it
// finds is the week arithmetic's.
int WeekdayFault(float julian_date) {
  try {
    const engine::Weekday weekday = engine::WeekdayOf(julian_date);
    const int index = static_cast<int>(weekday);
    QV_REQUIRE(index >= 1 && index <= 7);
    QV_REQUIRE(weekday == engine::GeneralWeekdayOf(julian_date));
  } catch (const Fault& fault) {
    QV_REQUIRE(AllowedFault(fault.number()));
    return fault.number();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader input(data, size);
  const float day = input.Float();
  const float month = input.Float();
  const float year = input.Float();

  const Outcome fast =
      Run([&](engine::Calendar& c) { return engine::ConvertToHegira(c, day, month, year); });
  const Outcome literal = Run(
      [&](engine::Calendar& c) { return engine::reference::ConvertToHegira(c, day, month, year); });
  QV_REQUIRE(SameOutcome(fast, literal));

  // The same date through the engine's face, after a conversion of another
  // date on the same converter, which must leave no trace in it.
  engine::Converter converter;
  converter.Convert({15, 3, 2024});
  Outcome face;
  std::optional<engine::Weekday> weekday;
  try {
    const engine::Conversion conversion = converter.Convert({day, month, year});
    face.date = conversion.hegira;
    face.julian_date = conversion.julian_date;
    weekday = conversion.weekday;
  } catch (const Fault& fault) {
    QV_REQUIRE(AllowedFault(fault.number()));
    face.fault = fault.number();
  }
  if (fast.fault != 0) {
    QV_REQUIRE(face.fault == fast.fault);
  } else if (face.fault != 0) {
    // The steps gave a date, so only the weekday can have failed.
    QV_REQUIRE(face.fault == WeekdayFault(fast.julian_date));
  } else {
    QV_REQUIRE(SameOutcome(face, fast));
    QV_REQUIRE(WeekdayFault(face.julian_date) == 0 &&
               *weekday == engine::WeekdayOf(face.julian_date));
  }

  // One computation on its own, to see the length of its search.
  int steps = -1;
  Run([&](engine::Calendar& c) { return engine::HegiraOfDate(c, day, month, year, &steps); });
  QV_REQUIRE(steps <= engine::hegira::kSearchStepLimit);
  return 0;
}
