#pragma once
// The error number an operation ends with, for tests and fuzz targets.

#include "base/fault.hpp"

namespace quorvantel::testing {

// The number of the fault the call raised, 0 when it completed.
template <typename Call>
int FaultNumberOf(Call&& call) {
  try {
    call();
  } catch (const Fault& fault) {
    return fault.number();
  }
  return 0;
}

}  // namespace quorvantel::testing
