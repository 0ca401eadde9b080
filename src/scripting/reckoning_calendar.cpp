// The entry of this program's reckoning, "quorvantel": the engine's
// conversion of whole days. Its results are sound in the years of
// date_rules.hpp (kFirstYear to kLastYear) except on the days out of step
// (out_of_step.hpp).

#include "base/error_messages.hpp"
#include "base/fault.hpp"
#include "engine/conversion.hpp"
#include "scripting/date_rules.hpp"
#include "scripting/hegira_calendar.hpp"
#include "scripting/out_of_step.hpp"

namespace quorvantel::scripting {

namespace {

constexpr std::string_view kNoMiladiDay = "no Miladi date has this Hegira date";

engine::DateTriple TripleOf(const WholeDate& date) {
  return {static_cast<engine::Real>(date.day), static_cast<engine::Real>(date.month),
          static_cast<engine::Real>(date.year)};
}

WholeDate WholeOf(const engine::DateTriple& date) {
  return {static_cast<int>(date.day), static_cast<int>(date.month), static_cast<int>(date.year)};
}

class Reckoning final : public HegiraCalendar {
 public:
  CalendarReading HegiraOf(int days) override {
    try {
      return {true, WholeOf(converter_.Convert(TripleOf(engine::MiladiFromDays(days))).hegira), {}};
    } catch (const Fault& fault) {
      return {false, {}, MessageText(fault.number())};
    }
  }

  CalendarReading MiladiOf(const WholeDate& hegira) override {
    try {
      const std::vector<engine::Conversion> matches = converter_.MiladiDatesOf(TripleOf(hegira));
      if (matches.empty()) return {false, {}, kNoMiladiDay};
      // The day in step that has this date, when one has it.
      for (const engine::Conversion& match : matches) {
        const WholeDate miladi = WholeOf(match.miladi);
        if (engine::IsMiladiDay(miladi) && !IsOutOfStep(engine::DaysFromMiladi(miladi))) {
          return {true, miladi, {}};
        }
      }
      return {true, WholeOf(matches.front().miladi), {}};
    } catch (const Fault& fault) {
      return {false, {}, MessageText(fault.number())};
    }
  }

 private:
  engine::Converter converter_;
};

}  // namespace

const CalendarEntry& ReckoningCalendar() {
  static const CalendarEntry entry{
      "quorvantel",
      "this program's reckoning",
      {kFirstYear, kLastYear},
      {kFirstYear, kLastYear},
      false,
      [](const char*) -> std::unique_ptr<HegiraCalendar> { return std::make_unique<Reckoning>(); }};
  return entry;
}

}  // namespace quorvantel::scripting
