#pragma once
// The shortest float text held to the C++ library's, value by value.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "formats/shortest_float_text.hpp"
#include "support/walk_sample.hpp"

namespace quorvantel::formats::testing {

// The C++ library's shortest text of a float, which the formatter must equal
// byte for byte.
inline std::string LibraryText(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

inline std::string OurText(float value) {
  std::string out;
  AppendShortestFloatText(out, value);
  return out;
}

// The values AppendNumber hands over: finite and not whole, which below 2^23
// is every float with a fraction.
inline bool IsNonWholeBelow2To23(float value) {
  return std::isfinite(value) && std::fabs(value) < 0x1p23f && value != std::trunc(value);
}

// Compares the formatter with the library over a range of bit patterns and
// reports the first few differences.
inline void ExpectSameOverBits(std::uint32_t first, std::uint32_t last) {
  int differences = 0;
  const quorvantel::testing::WalkSample sample = quorvantel::testing::TheWalkSample();
  for (std::uint64_t bits = sample.First(first); bits <= last; bits += sample.stride) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string ours = OurText(value);
    const std::string library = LibraryText(value);
    if (ours != library) {
      ADD_FAILURE() << std::hexfloat << value << ": " << ours << " instead of " << library;
      if (++differences == 10) return;
    }
  }
}

inline void ExpectSameForRandom(std::uint32_t seed, int count, bool non_whole_only) {
  std::mt19937 generator(seed);
  int differences = 0;
  for (int done = 0; done < count;) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
    if (!std::isfinite(value) || (non_whole_only && !IsNonWholeBelow2To23(value))) continue;
    ++done;
    const std::string ours = OurText(value);
    const std::string library = LibraryText(value);
    if (ours != library) {
      ADD_FAILURE() << std::hexfloat << value << ": " << ours << " instead of " << library;
      if (++differences == 10) return;
    }
  }
}

}  // namespace quorvantel::formats::testing
