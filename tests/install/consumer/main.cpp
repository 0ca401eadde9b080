// Converts 15/3/2024 with the installed engine and prints the Hegira date
// and the weekday.
#include <cstdio>

#include "engine/calendar.hpp"
#include "engine/error_messages.hpp"
#include "engine/fault.hpp"

int main() {
  namespace engine = quorvantel::engine;
  try {
    engine::Calendar calendar;
    engine::LoadWeekdayTable(calendar);
    engine::PrepareConversion(calendar);
    const engine::HegiraDate hegira = engine::ConvertToHegira(calendar, 15, 3, 2024);
    const std::string_view weekday = engine::WeekdayOf(calendar);
    std::printf("15/3/2024 is %g/%g/%g, a %.*s\n", hegira.day, hegira.month, hegira.year,
                static_cast<int>(weekday.size()), weekday.data());
  } catch (const quorvantel::Fault& fault) {
    const std::string_view message = quorvantel::MessageText(fault.number());
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
  }
}
