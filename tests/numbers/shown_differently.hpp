#pragma once
// The floats whose text, read back, is shown differently.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "numbers/number_reading.hpp"
#include "numbers/number_text.hpp"

namespace quorvantel::numbers::testing {

// The floats just above the ones nearest to 10^-38 and 10^28 are shown as
// 1E-38 and 1E+28, which read back as the nearest floats, shown 9.999999E-39
// and 9.999999E+27: those powers of ten lie almost halfway between two floats.
// A run over all 2^32 bit patterns found no other float whose text, read
// back, is shown differently.
inline const std::set<std::uint32_t> kShownDifferentlyAfterReading = {
    0x006CE3EFu, 0x006CE3F0u, 0x006CE3F1u, 0x006CE3F2u,
    0x6E013F3Au, 0x6E013F3Bu, 0x6E013F3Cu, 0x6E013F3Du,
};

}  // namespace quorvantel::numbers::testing
