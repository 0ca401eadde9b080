#pragma once
// ReadDateFields against the grammar's reading of the same line.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "scripting/date_fields.hpp"
#include "support/same_bits.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::scripting::testing {

using ::quorvantel::testing::SameBits;

// ReadDateFields and the grammar's reading give the same answer, to the bit
// of every value and the word of the reason; empty when they do.
inline std::string Difference(std::string_view text) {
  const DateFieldsReading fast = ReadDateFields(text);
  const DateFieldsReading general = ReadDateFieldsByGrammar(text);
  if (fast.ok != general.ok || fast.reason != general.reason) {
    return "\"" + std::string(text) + "\": ok " + std::to_string(fast.ok) + " \"" +
           std::string(fast.reason) + "\" against ok " + std::to_string(general.ok) + " \"" +
           std::string(general.reason) + "\"";
  }
  if (fast.ok && !SameBits(fast.date, general.date)) {
    return "\"" + std::string(text) + "\": the values differ";
  }
  return {};
}

}  // namespace quorvantel::scripting::testing
