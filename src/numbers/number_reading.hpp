#pragma once
// Reading a typed line as one number, by the program's number grammar.

#include <string_view>

namespace quorvantel::numbers {

enum class ReadOutcome {
  kNumber,        // `value` holds the number
  kNotOneNumber,  // the line is not exactly one number
  kOverflow,      // too large for binary64 while scaling or for binary32 at the end
  kTypeMismatch,  // a "%" or "&" suffix the value does not satisfy
};

struct NumberReading {
  ReadOutcome outcome = ReadOutcome::kNumber;
  float value = 0.0f;  // meaningful only when outcome is kNumber
};

// Pure: the same line always gives the same answer.
NumberReading NumberFromLine(std::string_view line);

// The form's answer to every line it does not read as a number.
inline constexpr std::string_view kRedoFromStart = "Redo from start";

// Why a line was not read as a number: "Overflow", "Type mismatch", or
// kRedoFromStart for a line that is not one number.
std::string_view RefusalReason(ReadOutcome outcome);

}  // namespace quorvantel::numbers
