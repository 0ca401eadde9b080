// NumberFromLine over arbitrary typed lines: the answer depends on the line
// alone, and a number it gives, shown with NumberText, reads back as a
// number (the special texts 1.#INF, 1.#IND and 1.#NAN are not numbers by
// design, so a value shown that way is not read back).

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"
#include "fuzz_check.hpp"

using quorvantel::numbers::NumberFromLine;
using quorvantel::numbers::NumberReading;
using quorvantel::numbers::NumberText;
using quorvantel::numbers::ReadOutcome;

namespace {

bool SameAnswer(const NumberReading& a, const NumberReading& b) {
  if (a.outcome != b.outcome) return false;
  return a.outcome != ReadOutcome::kNumber ||
         std::bit_cast<std::uint32_t>(a.value) == std::bit_cast<std::uint32_t>(b.value);
}

bool IsSpecialText(const std::string& text) { return text.find('#') != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const NumberReading first = NumberFromLine(line);
  // A copy at another address: nothing may depend on where the line lives.
  const std::string copy = line;
  QV_REQUIRE(SameAnswer(first, NumberFromLine(copy)));

  if (first.outcome != ReadOutcome::kNumber) return 0;
  const std::string text = NumberText(first.value);
  if (IsSpecialText(text)) return 0;
  const NumberReading again = NumberFromLine(text);
  QV_REQUIRE(again.outcome == ReadOutcome::kNumber);
  return 0;
}
