#include "numbers/date_text.hpp"

#include "numbers/number_text.hpp"

namespace quorvantel::numbers {

namespace {

std::string Field(float value, std::string_view pad) {
  std::string text = numbers::TrimLeft(numbers::NumberText(value));
  if (text.size() == 1) text.insert(0, pad);
  return text;
}

}  // namespace

std::string DateText(float first, float second, float third, std::string_view pad) {
  std::string text = Field(first, pad);
  text += '/';
  text += Field(second, "0");
  text += '/';
  text += numbers::TrimLeft(numbers::NumberText(third));
  return text;
}

}  // namespace quorvantel::numbers
