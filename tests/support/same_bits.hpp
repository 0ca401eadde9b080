#pragma once
// Bit-for-bit comparison of the engine's binary32 values, for tests and fuzz
// targets: two results are the same only when every bit is (so -0 is not 0,
// and a NaN equals the NaN of the same bits).

#include <bit>
#include <cstdint>

#include "engine/date_triple.hpp"

namespace quorvantel::testing {

inline std::uint32_t BitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }

inline bool SameBits(float a, float b) { return BitsOf(a) == BitsOf(b); }

inline bool SameBits(const engine::DateTriple& a, const engine::DateTriple& b) {
  return SameBits(a.day, b.day) && SameBits(a.month, b.month) && SameBits(a.year, b.year);
}

}  // namespace quorvantel::testing
