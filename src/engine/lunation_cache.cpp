#include "engine/lunation_cache.hpp"

namespace quorvantel::engine {

Real LunationCache::Compute(Real k) {
  const NewMoon moon = NewMoonOfLunation(k, CenturiesOfLunation(k));
  return MidnightOfNewMoon(moon.whole_day, moon.fraction);
}

Real LunationCache::Keep(int k) {
  const Real midnight = Compute(static_cast<Real>(k));
  const Real offset = (midnight - 0.5f) - static_cast<Real>(MeanDay(k));
  // Always a few days at most; anything else is simply not kept.
  if (offset > -100 && offset < 100) {
    offsets_[static_cast<std::size_t>(k - kFirstKept)] = static_cast<std::int8_t>(offset);
  }
  return midnight;
}

}  // namespace quorvantel::engine
