#pragma once
// A date as three Reals: a Miladi date as typed or a Hegira date as computed.

#include "engine/real.hpp"

namespace quorvantel::engine {

struct DateTriple {
  Real day;
  Real month;
  Real year;
};

using MiladiDate = DateTriple;
using HegiraDate = DateTriple;

inline bool SameDate(const DateTriple& a, const DateTriple& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

}  // namespace quorvantel::engine
