#pragma once
// The message the program shows for an error number, as the scripting forms
// name the reason a date did not convert.

#include <string_view>

namespace quorvantel::dialogue {

std::string_view FaultReason(int error_number);

}  // namespace quorvantel::dialogue
