#pragma once
// How much of each long walk a run takes. A walk over steps 0, 1, 2, ...
// visits those whose index is congruent to the phase modulo the stride:
// QV_WALK_STRIDE (unset or 1: every step) and QV_WALK_PHASE (default 0) in
// the environment. Every block of a walk still runs on its share of steps,
// so a thinned run checks every kind of block; runs with other phases check
// other steps. A stride coprime to 7, 4 and 12 keeps every weekday, leap
// year and month in each block's share.

#include <cstdint>
#include <cstdlib>

namespace quorvantel::testing {

struct WalkSample {
  std::uint64_t stride = 1;  // 1 ... 2^32: every stride-th step
  std::uint64_t phase = 0;   // 0 ... stride - 1: the first step taken

  bool Takes(std::uint64_t step) const { return step % stride == phase; }
  bool Takes(std::int64_t step) const {
    // The remainder of a negative step, taken into 0 ... stride - 1.
    const auto s = static_cast<std::int64_t>(stride);
    return static_cast<std::uint64_t>((step % s + s) % s) == phase;
  }
  bool Takes(int step) const { return Takes(static_cast<std::int64_t>(step)); }
  bool Takes(std::uint32_t step) const { return Takes(static_cast<std::uint64_t>(step)); }
  bool IsWhole() const { return stride == 1; }
  // The first step at or after `begin` that the sample takes.
  std::uint64_t First(std::uint64_t begin) const {
    return begin + (phase + stride - begin % stride) % stride;
  }
  // Of a walk of `count` steps, about how many this sample takes (at least 1).
  std::uint64_t Share(std::uint64_t count) const {
    const std::uint64_t share = count / stride;
    return share == 0 ? 1 : share;
  }
};

inline WalkSample TheWalkSample() {
  static const WalkSample sample = [] {
    WalkSample read;
    const auto number = [](const char* name, std::uint64_t fallback) {
      const char* text = std::getenv(name);
      if (text == nullptr || *text == '\0') return fallback;
      char* end = nullptr;
      const unsigned long long value = std::strtoull(text, &end, 10);
      return *end == '\0' ? static_cast<std::uint64_t>(value) : fallback;
    };
    read.stride = number("QV_WALK_STRIDE", 1);
    if (read.stride == 0 || read.stride > (std::uint64_t{1} << 32)) read.stride = 1;
    read.phase = number("QV_WALK_PHASE", 0) % read.stride;
    return read;
  }();
  return sample;
}

}  // namespace quorvantel::testing
