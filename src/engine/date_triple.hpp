#pragma once
// A date as three Reals: a Miladi date as typed or a Hegira date as computed.

#include "engine/real_arithmetic.hpp"

namespace quorvantel::engine {

struct DateTriple {
  Real day;
  Real month;
  Real year;
};

using MiladiDate = DateTriple;
using HegiraDate = DateTriple;

}  // namespace quorvantel::engine
