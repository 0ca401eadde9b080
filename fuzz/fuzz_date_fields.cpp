// ReadDateFields over arbitrary lines: its answer (taken, the three floats
// to the bit, or the reason) is always the one of reading every field by the
// number grammar, including the lines it reads without the grammar, three
// fields of plain digits. The line is also read with its bytes copied into a
// buffer of its own size, so that AddressSanitizer sees any look past its
// end.

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_check.hpp"
#include "scripting/date_fields.hpp"

using quorvantel::scripting::DateFieldsReading;
using quorvantel::scripting::ReadDateFields;
using quorvantel::scripting::ReadDateFieldsByGrammar;

namespace {

bool SameReading(const DateFieldsReading& a, const DateFieldsReading& b) {
  if (a.ok != b.ok || a.reason != b.reason) return false;
  if (!a.ok) return true;
  return std::bit_cast<std::uint32_t>(a.date.day) == std::bit_cast<std::uint32_t>(b.date.day) &&
         std::bit_cast<std::uint32_t>(a.date.month) == std::bit_cast<std::uint32_t>(b.date.month) &&
         std::bit_cast<std::uint32_t>(a.date.year) == std::bit_cast<std::uint32_t>(b.date.year);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::unique_ptr<char[]> own(new char[size == 0 ? 1 : size]);
  for (std::size_t at = 0; at < size; ++at) own[at] = static_cast<char>(data[at]);
  const std::string_view line(own.get(), size);
  const DateFieldsReading reading = ReadDateFields(line);
  QV_REQUIRE(SameReading(reading, ReadDateFieldsByGrammar(line)));
  return 0;
}
