#pragma once
// A memo of new moons by lunation index. The new moon of lunation k depends
// on k alone (T is k ÷ 1236.85), nearby dates ask for the same few lunations
// again and again, and the Hegira search only needs the midnight that begins
// the civil day of each new moon. So that midnight is computed once per
// lunation and kept.
//
// The lunations of the years −4713 to 9999 and a margin around them are kept
// in one dense table, each as its distance in whole
// days from the mean lunation (one byte, so the table stays in the processor's
// near cache); others are computed every time.

#include <cstdint>
#include <vector>

#include "engine/new_moon.hpp"

namespace quorvantel::engine {

class LunationCache {
 public:
  static constexpr int kFirstKept = -90000;
  static constexpr int kLastKept = 120000;

  LunationCache() : offsets_(kLastKept - kFirstKept + 1, kNotKept) {}

  // The midnight (a day number ending in .5) that begins the civil day
  // containing the new moon of lunation k.
  Real MidnightOf(Real k) {
    if (k >= static_cast<Real>(kFirstKept) && k <= static_cast<Real>(kLastKept)) [[likely]] {
      return MidnightOfKept(static_cast<int>(k));
    }
    return Compute(k);
  }

  [[gnu::always_inline]] Real MidnightOf(int k) {
    if (k >= kFirstKept && k <= kLastKept) [[likely]] return MidnightOfKept(k);
    return Compute(static_cast<Real>(k));
  }

 private:
  static constexpr std::int8_t kNotKept = INT8_MIN;

  // The whole day before lunation k's mean new moon, ⌊29.530588 × k⌋.
  static int MeanDay(int k) {
    const std::int64_t scaled = std::int64_t{k} * 29530588;
    const std::int64_t whole = scaled / 1000000;
    return static_cast<int>(scaled % 1000000 < 0 ? whole - 1 : whole);
  }

  [[gnu::always_inline]] Real MidnightOfKept(int k) {
    const std::int8_t offset = offsets_[static_cast<std::size_t>(k - kFirstKept)];
    if (offset == kNotKept) [[unlikely]] return Keep(k);
    // Below 2^22 in magnitude: exact.
    return static_cast<Real>(MeanDay(k) + offset) + 0.5f;
  }

  Real Keep(int k);
  static Real Compute(Real k);

  std::vector<std::int8_t> offsets_;
};

}  // namespace quorvantel::engine
