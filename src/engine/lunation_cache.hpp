#pragma once
// A memo of new moons by lunation index. The new moon of lunation k depends
// on k alone (T is k ÷ 1236.85), and nearby dates ask for the same few
// lunations again and again, so each one is computed once and kept. The
// lunations of the years −4713 to 9999 and a margin around them are kept in
// one dense table, allocated on first use; others are computed every time.

#include <vector>

#include "engine/new_moon.hpp"

namespace quorvantel::engine {

// The whole day W and fraction f of a lunation's new moon.
struct NewMoonInstant {
  Real whole_day;
  Real fraction;
};

class LunationCache {
 public:
  static constexpr int kFirstKept = -90000;
  static constexpr int kLastKept = 120000;

  NewMoonInstant Get(Real k) {
    if (k >= static_cast<Real>(kFirstKept) && k <= static_cast<Real>(kLastKept)) [[likely]] {
      if (entries_.empty()) [[unlikely]] Allocate();
      NewMoonInstant& entry = entries_[static_cast<std::size_t>(static_cast<int>(k) - kFirstKept)];
      if (entry.whole_day != entry.whole_day) [[unlikely]] entry = Compute(k);
      return entry;
    }
    return Compute(k);
  }

 private:
  static NewMoonInstant Compute(Real k);
  void Allocate();

  // A NaN whole day marks a lunation not yet computed.
  std::vector<NewMoonInstant> entries_;
};

}  // namespace quorvantel::engine
