#include "engine/lunation_cache.hpp"

#include <limits>

namespace quorvantel::engine {

NewMoonInstant LunationCache::Compute(Real k) {
  const NewMoon moon = NewMoonOfLunation(k, CenturiesOfLunation(k));
  return NewMoonInstant{moon.whole_day, moon.fraction};
}

void LunationCache::Allocate() {
  const Real not_computed = std::numeric_limits<Real>::quiet_NaN();
  entries_.assign(static_cast<std::size_t>(kLastKept - kFirstKept + 1),
                  NewMoonInstant{not_computed, not_computed});
}

}  // namespace quorvantel::engine
