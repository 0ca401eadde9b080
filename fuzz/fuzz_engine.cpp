// The conversion engine over arbitrary triples of floats (every bit
// pattern: NaN, infinities, subnormals, huge and tiny values). Every
// conversion ends, with a search of at most kSearchStepLimit steps, and
// either gives a date or raises 5 "Illegal function call" or 6 "Overflow";
// the fast path agrees bit for bit, fault for fault, with the
// straightforward computation; a converted date has a weekday from the
// table.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "engine/calendar.hpp"
#include "engine/fault.hpp"
#include "engine/hegira_rules.hpp"
#include "fuzz_check.hpp"

namespace engine = quorvantel::engine;
using quorvantel::Fault;

namespace {

struct Outcome {
  int fault = 0;  // 0: a date was given
  engine::DateTriple date{};
  float julian_date = 0;
};

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.fault != b.fault) return false;
  if (a.fault != 0) return true;
  return SameBits(a.date.day, b.date.day) && SameBits(a.date.month, b.date.month) &&
         SameBits(a.date.year, b.date.year) && SameBits(a.julian_date, b.julian_date);
}

bool AllowedFault(int number) {
  return number == quorvantel::error::kIllegalFunctionCall || number == quorvantel::error::kOverflow;
}

template <typename Convert>
Outcome Run(Convert&& convert) {
  engine::Calendar calendar;
  engine::LoadWeekdayTable(calendar);
  engine::PrepareConversion(calendar);
  Outcome outcome;
  try {
    outcome.date = convert(calendar);
    outcome.julian_date = calendar.recorded_julian_date;
  } catch (const Fault& fault) {
    QV_REQUIRE(AllowedFault(fault.number()));
    outcome.fault = fault.number();
    return outcome;
  }
  try {
    const std::string_view name = engine::WeekdayOf(calendar);
    QV_REQUIRE(std::find(calendar.weekday_table.begin(), calendar.weekday_table.end(), name) !=
               calendar.weekday_table.end());
  } catch (const Fault& fault) {
    QV_REQUIRE(AllowedFault(fault.number()));
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quorvantel::fuzzing::InputReader input(data, size);
  const float day = input.Float();
  const float month = input.Float();
  const float year = input.Float();

  const Outcome fast = Run([&](engine::Calendar& c) { return engine::ConvertToHegira(c, day, month, year); });
  const Outcome literal =
      Run([&](engine::Calendar& c) { return engine::reference::ConvertToHegira(c, day, month, year); });
  QV_REQUIRE(SameOutcome(fast, literal));

  // One computation on its own, to see the length of its search.
  int steps = -1;
  Run([&](engine::Calendar& c) { return engine::HegiraOfDate(c, day, month, year, &steps); });
  QV_REQUIRE(steps <= engine::hegira::kSearchStepLimit);
  return 0;
}
