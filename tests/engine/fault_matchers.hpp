#pragma once
// Checks that an engine operation ends in a given fault.

#include <gtest/gtest.h>

#include <optional>

#include "base/fault.hpp"

namespace quorvantel::engine::testing {

// The fault number the call raised, or nothing when it returned.
template <typename Call>
std::optional<int> FaultOf(Call&& call) {
  try {
    call();
  } catch (const Fault& fault) {
    return fault.number();
  }
  return std::nullopt;
}

}  // namespace quorvantel::engine::testing
