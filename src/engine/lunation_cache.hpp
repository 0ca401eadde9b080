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

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/lunation_table.hpp"
#include "engine/new_moon.hpp"

namespace quorvantel::engine {

class LunationCache {
 public:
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
  std::size_t PageCount() const { return pages_.size(); }

 private:
  // Lunations beyond this are computed every time. It lies far beyond the
  // working range (the searches of years around −700000 ask for lunations
  // near −8.7 million) and within int.
  static constexpr int kLargestRemembered = 1 << 30;
  static constexpr int kPageShift = 9;
  static constexpr int kPageSize = 1 << kPageShift;

  // Midnights of kPageSize consecutive lunations; NaN until computed.
  using Page = std::array<Real, kPageSize>;

  Real Remembered(int k);
  static Real Compute(Real k);

  std::unordered_map<int, std::unique_ptr<Page>> pages_;
  // The page last used, which the next search step most often wants again.
  int last_page_number_ = 0;
  Page* last_page_ = nullptr;
};

}  // namespace quorvantel::engine
