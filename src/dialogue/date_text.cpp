/*
 * Joins three numbers with slashes; the caller picks the padding of the first, the second takes
 * "0", and the third is never padded.
 */
#include "dialogue/date_text.hpp"

#include "console/number_text.hpp"

namespace quorvantel::dialogue {

namespace {

std::string Field(float value, std::string_view pad) {
  std::string text = console::TrimLeft(console::NumberText(value));
  // "7" with pad "0" becomes "07"; "12" stays.
  if (text.size() == 1) text.insert(0, pad);
  return text;
}

}  // namespace

std::string DateText(float first, float second, float third, std::string_view pad) {
  std::string text = Field(first, pad);
  text += '/';
  text += Field(second, "0");
  text += '/';
  text += console::TrimLeft(console::NumberText(third));
  return text;
}

}  // namespace quorvantel::dialogue
