#pragma once
// Shows a software wide value in test messages: its value to about binary64
// precision and its exact fields, so that a difference in the last bit shows.

#include <iomanip>
#include <ios>
#include <ostream>

#include "wide/soft_extended.hpp"

namespace quorvantel::wide {

inline std::ostream& operator<<(std::ostream& out, SoftExtended value) {
  const std::ios_base::fmtflags flags = out.flags();
  const char fill = out.fill();
  out << std::setprecision(21) << ToDouble(value) << " [" << std::hex << std::setfill('0')
      << std::setw(4) << value.sign_exponent() << ':' << std::setw(16) << value.significand() << ']';
  out.flags(flags);
  out.fill(fill);
  return out;
}

}  // namespace quorvantel::wide
