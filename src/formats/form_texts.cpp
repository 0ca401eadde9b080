/*
 * Makes the form's date and weekday texts by passing a date's fields, in day, month, year order,
 * to the writers in numbers. The constructor fills the weekday table that later lookups only read.
 */
#include "formats/form_texts.hpp"

#include "numbers/date_text.hpp"

namespace quorvantel::formats {

FormTexts::FormTexts() { engine::LoadWeekdayTable(weekdays_); }

std::string FormTexts::MiladiText(const engine::MiladiDate& miladi) const {
  return numbers::DateText(miladi.day, miladi.month, miladi.year, numbers::kMiladiPad);
}

std::string FormTexts::HegiraText(const engine::HegiraDate& hegira) const {
  return numbers::DateText(hegira.day, hegira.month, hegira.year, numbers::kHegiraPad);
}

std::size_t FormTexts::PutMiladiText(char* out, const engine::MiladiDate& miladi) const {
  // The first character of the pad MiladiText passes whole, so the two calendars differ here too
  // only in their pad.
  return numbers::PutDateText(out, miladi.day, miladi.month, miladi.year, numbers::kMiladiPad[0]);
}

std::size_t FormTexts::PutHegiraText(char* out, const engine::HegiraDate& hegira) const {
  return numbers::PutDateText(out, hegira.day, hegira.month, hegira.year, numbers::kHegiraPad[0]);
}

std::string_view FormTexts::WeekdayText(engine::Weekday weekday) const {
  return engine::WeekdayName(weekdays_, weekday);
}

}  // namespace quorvantel::formats
