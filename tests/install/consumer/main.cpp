// Converts 15/3/2024 with the installed engine and prints the Hegira date
// and the weekday.
#include <cstdio>

#include "engine/conversion.hpp"
#include "engine/error_messages.hpp"
#include "engine/fault.hpp"

// A Fault thrown by any step ends in exit status 1 with its message on stderr; otherwise main
// returns 0.
int main() {
  namespace engine = quorvantel::engine;
  try {
    engine::WeekdayTable weekdays;
    // Must come before WeekdayName reads the table.
    engine::LoadWeekdayTable(weekdays);
    engine::Converter converter;
    const engine::Conversion conversion = converter.Convert({15, 3, 2024});
    const engine::HegiraDate& hegira = conversion.hegira;
    const std::string_view weekday = engine::WeekdayName(weekdays, conversion.weekday);
    // A string_view need not end in a zero byte, so %.*s gets its length as an int. %g prints
    // whole values without a point, as in 5/9/1445.
    std::printf("15/3/2024 is %g/%g/%g, a %.*s\n", hegira.day, hegira.month, hegira.year,
                static_cast<int>(weekday.size()), weekday.data());
  } catch (const quorvantel::Fault& fault) {
    const std::string_view message = quorvantel::MessageText(fault.number());
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
  }
}
