/*
 * Computes new moon midnights for lunations beyond the table and keeps them in pages of 512. A
 * request finds or makes its page, then fills only the slot asked for.
 */
#include "engine/lunation_cache.hpp"

#include <cmath>
#include <limits>

namespace quorvantel::engine {

Real LunationCache::Compute(Real k) {
  const NewMoon moon = NewMoonOfLunation(k, CenturiesOfLunation(k));
  return MidnightOfNewMoon(moon.whole_day, moon.fraction);
}

Real LunationCache::Remembered(int k) {
  const int page_number = k >> kPageShift;  // rounds down, also below 0
  if (last_page_ == nullptr || page_number != last_page_number_) {
    std::unique_ptr<Page>& page = pages_[page_number];
    if (!page) {
      page = std::make_unique<Page>();
      page->fill(std::numeric_limits<Real>::quiet_NaN());
    }
    last_page_number_ = page_number;
    // The map holds pages by unique_ptr, so this pointer survives a rehash.
    last_page_ = page.get();
  }
  // k = −1 gives page −1, slot 511.
  Real& midnight = (*last_page_)[static_cast<std::size_t>(k & (kPageSize - 1))];
  // A computation that faults leaves the entry as it was.
  if (std::isnan(midnight)) midnight = Compute(static_cast<Real>(k));
  return midnight;
}

}  // namespace quorvantel::engine
