/*
 * Builds, measures and compares 8-bit texts. The functions that take a code or can lengthen a text
 * check their arguments before building anything and raise one and the same fault, so a caller
 * cannot tell a bad count from a bad code.
 */
#include "console/text.hpp"

#include "base/error_numbers.hpp"
#include "base/fault.hpp"

namespace quorvantel::console {

namespace {

void RequireCode(int code) {
  if (code < 0 || code > 255) RaiseFault(error::kIllegalFunctionCall);
}

}  // namespace

Text UpperCase(std::string_view text) {
  Text result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return result;
}

Text RepeatChar(int count, int code) {
  if (count < 0 || static_cast<std::size_t>(count) > kMaxTextLength) {
    RaiseFault(error::kIllegalFunctionCall);
  }
  RequireCode(code);
  return Text(static_cast<std::size_t>(count), static_cast<char>(code));
}

Text CharOf(int code) {
  RequireCode(code);
  return Text(1, static_cast<char>(code));
}

// The cast is exact for a text within kMaxTextLength, which is not checked here.
int Length(std::string_view text) { return static_cast<int>(text.size()); }

bool Equal(std::string_view first, std::string_view second) { return first == second; }

Text Join(std::string_view first, std::string_view second) {
  // Lengths of 32,000 and 767 just fit, while 32,000 and 768 raise the fault.
  if (first.size() + second.size() > kMaxTextLength) RaiseFault(error::kIllegalFunctionCall);
  Text result;
  result.reserve(first.size() + second.size());
  result.append(first);
  result.append(second);
  return result;
}

}  // namespace quorvantel::console
