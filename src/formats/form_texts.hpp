#pragma once
// The texts the form shows of a conversion: the Miladi date, the Hegira date
// and the weekday name. The scripting form's text output is made of the same
// texts.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/date_triple.hpp"
#include "engine/weekday.hpp"

namespace quorvantel::formats {

class FormTexts {
 public:
  // Loads the weekday table from the weekday data list.
  FormTexts();

  // The date text with a blank before a one-digit day: " 5/03/2024".
  std::string MiladiText(const engine::MiladiDate& miladi) const;
  // The date text with a "0" before a one-digit day: "05/09/1445".
  std::string HegiraText(const engine::HegiraDate& hegira) const;
  // The same texts written to `out`, which has room for
  // numbers::kLongestDateText characters; each returns the length.
  std::size_t PutMiladiText(char* out, const engine::MiladiDate& miladi) const;
  std::size_t PutHegiraText(char* out, const engine::HegiraDate& hegira) const;
  // "SUNDAY" to "SATURDAY", from the weekday table.
  std::string_view WeekdayText(engine::Weekday weekday) const;

 private:
  engine::WeekdayTable weekdays_;
};

}  // namespace quorvantel::formats
