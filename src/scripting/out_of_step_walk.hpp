#pragma once
// The walk that finds the days out of step (out_of_step.hpp), shared by the
// table's generator and the test that proves the table.

#include <cmath>
#include <vector>

#include "base/fault.hpp"
#include "engine/civil_days.hpp"
#include "engine/conversion.hpp"
#include "scripting/date_rules.hpp"

namespace quorvantel::scripting {

// The days the walk covers: the range taken and kMostAdjust days either
// side, which --adjust converts for the days at its ends.
constexpr int FirstDayWalked() { return engine::DaysFromMiladi({1, 1, kFirstYear}) - kMostAdjust; }
constexpr int LastDayWalked() { return engine::DaysFromMiladi({31, 12, kLastYear}) + kMostAdjust; }

// Follows the Hegira dates of consecutive days and tells which are out of
// step; the first date given starts the walk and is taken as in step.
class StepWalk {
 public:
  // True when the Hegira date of the next day, `hegira`, is in step (or
  // there is none, when `whole` is false and it is out of step).
  bool Next(bool whole, const engine::CivilDate& hegira) {
    ++index_;
    if (!whole || hegira.day < 1 || hegira.day > 30 || hegira.month < 1 || hegira.month > 12) {
      return false;
    }
    if (!started_) {
      started_ = true;
      Begin(hegira, index_ - (hegira.day - 1));
      return true;
    }
    const long elapsed = index_ - month_start_;
    if (hegira.month == month_.month && hegira.year == month_.year) {
      if (hegira.day == elapsed + 1) {
        misses_ = 0;
        return true;
      }
      Resync(hegira);
      return false;
    }
    const bool next_year =
        hegira.year == month_.year + 1 || (month_.year == -1 && hegira.year == 1);
    const bool next_month = (hegira.month == month_.month + 1 && hegira.year == month_.year) ||
                            (month_.month == 12 && hegira.month == 1 && next_year);
    if (hegira.day == 1 && next_month) {
      // The next month begins here; out of step unless the month before
      // had 29 or 30 days.
      misses_ = 0;
      Begin(hegira, index_);
      return elapsed == 29 || elapsed == 30;
    }
    Resync(hegira);
    return false;
  }

 private:
  // The reckoning's own sequence, once it holds for kResync days out of
  // step in a row (a month of 28 or 31 days), is the one followed on.
  static constexpr int kResync = 3;
  void Resync(const engine::CivilDate& hegira) {
    const long start = index_ - (hegira.day - 1);
    if (misses_ > 0 && hegira.month == candidate_.month && hegira.year == candidate_.year &&
        start == candidate_start_) {
      ++misses_;
    } else {
      misses_ = 1;
      candidate_ = hegira;
      candidate_start_ = start;
    }
    if (misses_ >= kResync) {
      misses_ = 0;
      Begin(hegira, start);
    }
  }

  void Begin(const engine::CivilDate& hegira, long start) {
    month_ = hegira;
    month_start_ = start;
  }

  bool started_ = false;
  long index_ = 0;
  long month_start_ = 0;
  engine::CivilDate month_{};
  int misses_ = 0;
  long candidate_start_ = 0;
  engine::CivilDate candidate_{};
};

// The reckoning's whole Hegira date of the day counted `days`; false when
// it gives none (a fault, or fields that are not whole).
inline bool WholeHegiraOf(engine::Converter& converter, int days, engine::CivilDate& hegira) {
  const engine::CivilDate miladi = engine::MiladiFromDays(days);
  try {
    const engine::HegiraDate h = converter
                                     .Convert({static_cast<engine::Real>(miladi.day),
                                               static_cast<engine::Real>(miladi.month),
                                               static_cast<engine::Real>(miladi.year)})
                                     .hegira;
    if (!(std::isfinite(h.day) && std::isfinite(h.month) && std::isfinite(h.year)) ||
        h.day != std::trunc(h.day) || h.month != std::trunc(h.month) ||
        h.year != std::trunc(h.year) || std::fabs(h.year) > 1e6f) {
      return false;
    }
    hegira = {static_cast<int>(h.day), static_cast<int>(h.month), static_cast<int>(h.year)};
    return true;
  } catch (const Fault&) {
    return false;
  }
}

// Every day out of step from the day counted `first` to `last`.
inline std::vector<int> WalkOutOfStep(int first, int last) {
  engine::Converter converter;
  StepWalk walk;
  std::vector<int> found;
  for (int days = first; days <= last; ++days) {
    engine::CivilDate hegira{};
    const bool whole = WholeHegiraOf(converter, days, hegira);
    if (!walk.Next(whole, hegira)) found.push_back(days);
  }
  return found;
}

}  // namespace quorvantel::scripting
