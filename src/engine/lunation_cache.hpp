#pragma once
// The midnight that begins the civil day of each lunation's new moon, which
// is all the Hegira search needs of a new moon. The new moon of lunation k
// depends on k alone (T is k ÷ 1236.85), so it can be known in advance:
//
// - the lunations within 2^23 days of 1900 come from the lunation table,
//   computed when the program is built (lunation_table.hpp);
// - the others are computed when first asked for and remembered, in pages
//   of consecutive lunations that are made only when a search reaches them,
//   so a new memo costs next to nothing.
//
// The memo's memory is bounded whatever the input: a memo holds at most
// `most_pages` pages and gives up the least recently used one for a new one,
// and all memos of the process together hold at most kPagesOfAllMemos; a
// memo that finds that total reached reuses its own pages, or, with none,
// computes without remembering. A page given up is computed again, to the
// same bits, when it is wanted again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/lunation_table.hpp"
#include "engine/new_moon.hpp"

namespace quorvantel::engine {

class LunationCache {
 public:
  // 2 KiB a page: 512 KiB for one memo, 8 MiB for all of them.
  static constexpr std::size_t kMostPagesOfOneMemo = 256;
  static constexpr std::size_t kPagesOfAllMemos = 4096;

  explicit LunationCache(std::size_t most_pages = kMostPagesOfOneMemo);
  ~LunationCache();
  LunationCache(const LunationCache&) = delete;
  LunationCache& operator=(const LunationCache&) = delete;

  // Whether lunation k comes from the table, at the cost of a look-up.
  static bool Tabled(Real k) {
    return k >= static_cast<Real>(lunation_table::kFirst) &&
           k <= static_cast<Real>(lunation_table::kLast);
  }

  // k is a whole number, as the lunation estimate gives it.
  Real MidnightOf(Real k) {
    if (Tabled(k)) [[likely]] {
      return lunation_table::MidnightOf(static_cast<int>(k));
    }
    if (k >= -static_cast<Real>(kLargestRemembered) && k <= static_cast<Real>(kLargestRemembered)) {
      return Remembered(static_cast<int>(k));
    }
    return Compute(k);
  }

  [[gnu::always_inline]] Real MidnightOf(int k) {
    if (lunation_table::Holds(k)) [[likely]] {
      return lunation_table::MidnightOf(k);
    }
    if (k >= -kLargestRemembered && k <= kLargestRemembered) return Remembered(k);
    return Compute(static_cast<Real>(k));
  }

  // The number of pages of remembered lunations.
  std::size_t PageCount() const { return slots_.size(); }
  // Whether the memo holds the page of lunation k.
  bool Remembers(int k) const { return where_.contains(k >> kPageShift); }
  // The pages all memos of the process hold together.
  static std::size_t PagesOfAllMemos();

 private:
  // Lunations beyond this are computed every time. It lies far beyond the
  // working range (the searches of years around −700000 ask for lunations
  // near −8.7 million) and within int.
  static constexpr int kLargestRemembered = 1 << 30;
  static constexpr int kPageShift = 9;
  static constexpr int kPageSize = 1 << kPageShift;

  // Midnights of kPageSize consecutive lunations; NaN until computed. The
  // slots are chained from the most recently used to the least.
  struct Slot {
    std::array<Real, kPageSize> midnights;
    int page_number;
    std::uint32_t newer;
    std::uint32_t older;
  };
  static constexpr std::uint32_t kNoSlot = UINT32_MAX;

  Real Remembered(int k);
  Slot* SlotFor(int page_number);
  Slot* NewSlot(int page_number);
  void Unchain(std::uint32_t slot);
  void ChainFirst(std::uint32_t slot);
  static Real Compute(Real k);

  std::size_t most_pages_;
  std::vector<std::unique_ptr<Slot>> slots_;
  std::unordered_map<int, std::uint32_t> where_;  // page number → slot
  std::uint32_t newest_ = kNoSlot;
  std::uint32_t oldest_ = kNoSlot;
  // The page last used, which the next search step most often wants again.
  int last_page_number_ = 0;
  Slot* last_slot_ = nullptr;
};

}  // namespace quorvantel::engine
