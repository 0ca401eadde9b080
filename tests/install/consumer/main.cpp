// Converts 15/3/2024 with the installed engine and prints the Hegira date
// and the weekday, then a year of 1E30, which the engine refuses, and the
// program's text for its fault. The engine's one header is all it includes.
#include <cstdio>
#include <string_view>

#include "engine/conversion.hpp"

int main() {
  namespace engine = quorvantel::engine;
  engine::WeekdayTable weekdays;
  engine::LoadWeekdayTable(weekdays);
  engine::Converter converter;
  try {
    const engine::Conversion conversion = converter.Convert({15, 3, 2024});
    const engine::HegiraDate& hegira = conversion.hegira;
    const std::string_view weekday = engine::WeekdayName(weekdays, conversion.weekday);
    std::printf("15/3/2024 is %g/%g/%g, a %.*s\n", hegira.day, hegira.month, hegira.year,
                static_cast<int>(weekday.size()), weekday.data());
  } catch (const quorvantel::Fault& fault) {
    const std::string_view message = quorvantel::MessageText(fault.number());
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return 1;
  }
  try {
    converter.Convert({1, 1, 1e30f});
    std::puts("1/1/1E30 converted");
  } catch (const quorvantel::Fault& fault) {
    const std::string_view message = quorvantel::MessageText(fault.number());
    std::printf("1/1/1E30: %.*s\n", static_cast<int>(message.size()), message.data());
  }
}
