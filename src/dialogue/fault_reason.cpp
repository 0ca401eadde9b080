/*
 * Turns an error number into a fixed message; numbers without a case of their own share
 * "Unprintable error", so the result is never empty.
 */
#include "dialogue/fault_reason.hpp"

#include "engine/fault.hpp"

namespace quorvantel::dialogue {

std::string_view FaultReason(int error_number) {
  switch (error_number) {
    case error::kIllegalFunctionCall:
      return "Illegal function call";
    case error::kOverflow:
      return "Overflow";
    case error::kDeviceIoError:
      return "Device I/O error";
    default:
      return "Unprintable error";
  }
}

}  // namespace quorvantel::dialogue
