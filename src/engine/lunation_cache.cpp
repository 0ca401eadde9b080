#include "engine/lunation_cache.hpp"

#include <atomic>
#include <cmath>
#include <limits>

namespace quorvantel::engine {
namespace {

// Pages held by every memo of the process; taken before a page is made.
std::atomic<std::size_t> pages_of_all_memos{0};

bool TakeOnePage() {
  std::size_t held = pages_of_all_memos.load(std::memory_order_relaxed);
  while (held < LunationCache::kPagesOfAllMemos) {
    if (pages_of_all_memos.compare_exchange_weak(held, held + 1, std::memory_order_relaxed)) {
      return true;
    }
  }
  return false;
}

}  // namespace

LunationCache::LunationCache(std::size_t most_pages) : most_pages_(most_pages) {}

LunationCache::~LunationCache() {
  pages_of_all_memos.fetch_sub(slots_.size(), std::memory_order_relaxed);
}

std::size_t LunationCache::PagesOfAllMemos() {
  return pages_of_all_memos.load(std::memory_order_relaxed);
}

Real LunationCache::Compute(Real k) {
  const NewMoon moon = NewMoonOfLunation(k, CenturiesOfLunation(k));
  return MidnightOfNewMoon(moon.whole_day, moon.fraction);
}

void LunationCache::Unchain(std::uint32_t slot) {
  Slot& unchained = *slots_[slot];
  if (unchained.newer != kNoSlot)
    slots_[unchained.newer]->older = unchained.older;
  else
    newest_ = unchained.older;
  if (unchained.older != kNoSlot)
    slots_[unchained.older]->newer = unchained.newer;
  else
    oldest_ = unchained.newer;
}

void LunationCache::ChainFirst(std::uint32_t slot) {
  Slot& chained = *slots_[slot];
  chained.newer = kNoSlot;
  chained.older = newest_;
  if (newest_ != kNoSlot) slots_[newest_]->newer = slot;
  newest_ = slot;
  if (oldest_ == kNoSlot) oldest_ = slot;
}

// A page for `page_number`, all NaN: a new one while the bounds allow,
// otherwise the least recently used one; null when the memo has none and
// may make none. Running out of memory leaves the memo as it was.
LunationCache::Slot* LunationCache::NewSlot(int page_number) {
  const auto entry = where_.try_emplace(page_number, kNoSlot).first;
  std::uint32_t slot;
  if (slots_.size() < most_pages_ && TakeOnePage()) {
    try {
      slots_.push_back(std::make_unique<Slot>());
    } catch (...) {
      pages_of_all_memos.fetch_sub(1, std::memory_order_relaxed);
      where_.erase(entry);
      throw;
    }
    slot = static_cast<std::uint32_t>(slots_.size() - 1);
  } else if (oldest_ != kNoSlot) {
    slot = oldest_;
    where_.erase(slots_[slot]->page_number);
    Unchain(slot);
  } else {
    where_.erase(entry);
    return nullptr;
  }
  entry->second = slot;
  Slot& made = *slots_[slot];
  made.midnights.fill(std::numeric_limits<Real>::quiet_NaN());
  made.page_number = page_number;
  ChainFirst(slot);
  return &made;
}

LunationCache::Slot* LunationCache::SlotFor(int page_number) {
  const auto found = where_.find(page_number);
  if (found == where_.end()) return NewSlot(page_number);
  const std::uint32_t slot = found->second;
  if (slot != newest_) {
    Unchain(slot);
    ChainFirst(slot);
  }
  return slots_[slot].get();
}

Real LunationCache::Remembered(int k) {
  const int page_number = k >> kPageShift;  // rounds down, also below 0
  if (last_slot_ == nullptr || page_number != last_page_number_) {
    Slot* const slot = SlotFor(page_number);
    if (slot == nullptr) return Compute(static_cast<Real>(k));
    last_page_number_ = page_number;
    last_slot_ = slot;
  }
  Real& midnight = last_slot_->midnights[static_cast<std::size_t>(k & (kPageSize - 1))];
  // A computation that faults leaves the entry as it was.
  if (std::isnan(midnight)) midnight = Compute(static_cast<Real>(k));
  return midnight;
}

}  // namespace quorvantel::engine
