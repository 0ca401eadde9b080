#pragma once
// The message texts of the program's error numbers (error_numbers.hpp).

#include <string_view>

namespace quorvantel {

// The message of an error number. Every number without a text of its own
// (1 to 254 included) gets the text of 255, "Unprintable error". The
// start-up failures have their own texts.
std::string_view MessageText(int number);

bool IsStartupFailure(int number);

}  // namespace quorvantel
